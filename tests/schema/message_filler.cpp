/*
 * Builds protobuf messages through reflection, fills them with recognisable values, and finds and
 * removes their required fields. Filling is a mutual recursion: fillAllFields walks the fields of
 * one message, setOne writes one value, and for a child message it calls back with one level less.
 * requiredFieldPaths walks a filled message and returns paths made of descriptors and indexes
 * rather than pointers into that message. clearAt can therefore follow such a path in another
 * message of the same type that was filled the same way.
 */
#include "message_filler.h"

#include "PB/message.pb.h"

#include <cstdint>
#include <limits>

namespace lumora::schema_test {

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// One generated message is enough to reach the file; the protobuf runtime owns the descriptor, so
// callers must not free it.
const google::protobuf::FileDescriptor& messageFile() { return *msg_c2l_login::descriptor()->file(); }

std::vector<const Descriptor*> allMessageTypes() {
    const auto& file = messageFile();
    std::vector<const Descriptor*> types;
    for (int i = 0; i < file.message_type_count(); ++i)
        types.push_back(file.message_type(i));
    return types;
}

std::unique_ptr<Message> newMessage(const Descriptor* type) {
    // The factory keeps the prototype, and New() makes a separate empty object for the caller to
    // own. A type without a prototype gives a null pointer.
    const Message* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
    return std::unique_ptr<Message>(prototype ? prototype->New() : nullptr);
}

namespace {

// Values sit near the ends of their ranges so that a field narrowed to 32 bits, or a sign
// lost on the way, shows up as a difference after the round trip. `salt` keeps the two
// elements of a repeated field apart.
template <typename T>
T extreme(int salt) {
    // For int32_t, salts 0 and 1 give -2147483647 and -2147483646; for uint32_t they give
    // 4294967295 and 4294967294.
    if constexpr (std::numeric_limits<T>::is_signed) {
        return std::numeric_limits<T>::min() + static_cast<T>(salt + 1);
    } else {
        return std::numeric_limits<T>::max() - static_cast<T>(salt);
    }
}

std::string textValue(const FieldDescriptor* field, int salt) {
    // The explicit length 4 matters: without it the string would end at its leading zero byte.
    if (field->type() == FieldDescriptor::TYPE_BYTES) {
        // Embedded zero and bytes that are not UTF-8: bytes fields must carry them untouched.
        return std::string("\x00\xff\x80 ", 4) + field->name() + std::to_string(salt);
    }
    return "Zo\xc3\xab \xe2\x99\xa0 " + field->name() + std::to_string(salt);
}

// The last enumerator first: it is never the default, unless the enum has only one value.
const google::protobuf::EnumValueDescriptor* enumValue(const EnumDescriptor* type, int salt) {
    const int count = type->value_count();
    // Counts back from the last value and wraps: with 3 values, salts 0 and 1 pick indexes 2 and
    // 1; with one value both pick index 0.
    return type->value((count - 1 - salt % count + count) % count);
}

// Appends to a repeated field but overwrites a singular one, so each call adds at most one
// element.
void setOne(Message& msg, const FieldDescriptor* field, int salt, int depthLeft) {
    const Reflection* r = msg.GetReflection();
    const bool rep = field->is_repeated();
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        rep ? r->AddInt32(&msg, field, extreme<int32_t>(salt)) : r->SetInt32(&msg, field, extreme<int32_t>(salt));
        break;
    case FieldDescriptor::CPPTYPE_INT64:
        rep ? r->AddInt64(&msg, field, extreme<int64_t>(salt)) : r->SetInt64(&msg, field, extreme<int64_t>(salt));
        break;
    case FieldDescriptor::CPPTYPE_UINT32:
        rep ? r->AddUInt32(&msg, field, extreme<uint32_t>(salt)) : r->SetUInt32(&msg, field, extreme<uint32_t>(salt));
        break;
    case FieldDescriptor::CPPTYPE_UINT64:
        rep ? r->AddUInt64(&msg, field, extreme<uint64_t>(salt)) : r->SetUInt64(&msg, field, extreme<uint64_t>(salt));
        break;
    // Halves and quarters are exact in binary, so these values can be compared for equality after
    // a round trip.
    case FieldDescriptor::CPPTYPE_DOUBLE:
        rep ? r->AddDouble(&msg, field, -1.5 - salt) : r->SetDouble(&msg, field, -1.5 - salt);
        break;
    case FieldDescriptor::CPPTYPE_FLOAT:
        rep ? r->AddFloat(&msg, field, 2.25f + salt) : r->SetFloat(&msg, field, 2.25f + salt);
        break;
    case FieldDescriptor::CPPTYPE_BOOL: rep ? r->AddBool(&msg, field, salt == 0) : r->SetBool(&msg, field, true); break;
    case FieldDescriptor::CPPTYPE_ENUM:
        rep ? r->AddEnum(&msg, field, enumValue(field->enum_type(), salt))
            : r->SetEnum(&msg, field, enumValue(field->enum_type(), salt));
        break;
    case FieldDescriptor::CPPTYPE_STRING:
        rep ? r->AddString(&msg, field, textValue(field, salt)) : r->SetString(&msg, field, textValue(field, salt));
        break;
    case FieldDescriptor::CPPTYPE_MESSAGE: {
        // The child belongs to msg and is filled in place. fillAllFields skips message fields at
        // depth 1, so this is reached with at least one level left.
        Message* child = rep ? r->AddMessage(&msg, field) : r->MutableMessage(&msg, field);
        fillAllFields(*child, depthLeft - 1);
        break;
    }
    }
}

// prefix is one shared stack: each push is undone before the next field, and out receives copies
// of it.
void collectRequired(const Message& msg, FieldPath& prefix, std::vector<FieldPath>& out) {
    const Descriptor* type = msg.GetDescriptor();
    const Reflection* r = msg.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        if (field->is_required()) {
            prefix.push_back({field, 0});
            out.push_back(prefix);
            prefix.pop_back();
        }
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE)
            continue;
        // Only children that are present are entered, which also ends the recursion for types that
        // contain themselves. A required message field gets its own path before the paths inside
        // it.
        const Message* child = nullptr;
        if (field->is_repeated()) {
            if (r->FieldSize(msg, field) > 0)
                child = &r->GetRepeatedMessage(msg, field, 0);
        } else if (r->HasField(msg, field)) {
            child = &r->GetMessage(msg, field);
        }
        if (child) {
            prefix.push_back({field, 0});
            collectRequired(*child, prefix, out);
            prefix.pop_back();
        }
    }
}

} // namespace

void fillAllFields(Message& msg, int maxDepth) {
    const Descriptor* type = msg.GetDescriptor();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        // With maxDepth 4 the nested messages get 3, 2 and 1, and the last level sets only its
        // non-message fields. A required message field skipped here leaves the message
        // uninitialised.
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE && maxDepth <= 1)
            continue;
        const int copies = field->is_repeated() ? 2 : 1;
        for (int salt = 0; salt < copies; ++salt)
            setOne(msg, field, salt, maxDepth);
    }
}

std::vector<FieldPath> requiredFieldPaths(const Message& msg) {
    std::vector<FieldPath> out;
    FieldPath prefix;
    collectRequired(msg, prefix, out);
    return out;
}

// The path must not be empty, since its last step names the field to clear. MutableMessage would
// create an unset child on the way instead of failing.
void clearAt(Message& msg, const FieldPath& path) {
    Message* at = &msg;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Reflection* r = at->GetReflection();
        at = path[i].field->is_repeated() ? r->MutableRepeatedMessage(at, path[i].field, path[i].index)
                                          : r->MutableMessage(at, path[i].field);
    }
    at->GetReflection()->ClearField(at, path.back().field);
}

// Gives text such as "a[0].b", with the index shown only for repeated fields.
std::string describe(const FieldPath& path) {
    std::string text;
    for (const auto& step : path) {
        if (!text.empty())
            text += '.';
        text += step.field->name();
        if (step.field->is_repeated())
            text += "[" + std::to_string(step.index) + "]";
    }
    return text;
}

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The unsigned type keeps bytes from 0x80 up from becoming negative indexes into digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace lumora::schema_test
