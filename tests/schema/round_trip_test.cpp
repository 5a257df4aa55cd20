// Every message type of the schema, driven by reflection: full round trips, and what the
// sender and the receiver do with a message whose required fields are missing.

#include "message_filler.h"

#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

namespace lumora::schema_test {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;

class EveryMessage : public ::testing::TestWithParam<const Descriptor*> {
protected:
    std::unique_ptr<Message> filled() const {
        auto msg = newMessage(GetParam());
        fillAllFields(*msg);
        return msg;
    }
};

// Every field is really set, so an empty or truncated encoding cannot pass as equal.
void expectFullySet(const Message& msg) {
    const Descriptor* type = msg.GetDescriptor();
    const auto* r = msg.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        if (field->is_repeated()) {
            EXPECT_EQ(r->FieldSize(msg, field), 2) << field->full_name();
        } else {
            EXPECT_TRUE(r->HasField(msg, field)) << field->full_name();
        }
    }
}

TEST_P(EveryMessage, HasAGeneratedClass) {
    auto msg = newMessage(GetParam());
    ASSERT_NE(msg, nullptr);
    // A dynamic stand-in would have a different descriptor pool behind it.
    EXPECT_EQ(msg->GetDescriptor(), GetParam());
}

TEST_P(EveryMessage, RoundTripsWithEveryFieldSet) {
    auto original = filled();
    expectFullySet(*original);
    ASSERT_TRUE(original->IsInitialized()) << original->InitializationErrorString();

    std::string bytes;
    ASSERT_TRUE(original->SerializeToString(&bytes));
    EXPECT_EQ(bytes.size(), original->ByteSizeLong());

    auto parsed = newMessage(GetParam());
    ASSERT_TRUE(parsed->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    std::string diff;
    MessageDifferencer differencer;
    differencer.ReportDifferencesToString(&diff);
    EXPECT_TRUE(differencer.Compare(*original, *parsed)) << diff;
    expectFullySet(*parsed);
}

TEST_P(EveryMessage, EmptyBodyParsesOnlyWithoutRequiredFields) {
    google::protobuf::LogSilencer quiet;
    bool hasRequired = false;
    for (int i = 0; i < GetParam()->field_count(); ++i) {
        hasRequired = hasRequired || GetParam()->field(i)->is_required();
    }
    auto parsed = newMessage(GetParam());
    EXPECT_EQ(parsed->ParseFromArray("", 0), !hasRequired);
}

// The sender encodes whatever it was given; the receiver refuses the bytes, also when the
// missing field sits inside a nested or repeated message.
TEST_P(EveryMessage, MissingRequiredFieldIsSentButNotAccepted) {
    // The runtime logs every refused parse; here refusing is the point.
    google::protobuf::LogSilencer quiet;
    const auto paths = requiredFieldPaths(*filled());
    for (const FieldPath& path : paths) {
        SCOPED_TRACE(describe(path));
        auto partial = filled();
        clearAt(*partial, path);
        ASSERT_FALSE(partial->IsInitialized());

        std::string bytes(partial->ByteSizeLong(), '\0');
        ASSERT_TRUE(partial->SerializePartialToArray(bytes.data(), static_cast<int>(bytes.size())));
        std::string asString;
        ASSERT_TRUE(partial->SerializePartialToString(&asString));
        EXPECT_EQ(asString, bytes);

        auto strict = newMessage(GetParam());
        EXPECT_FALSE(strict->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));

        // Nothing else is lost on the way: only the required check fails.
        auto lenient = newMessage(GetParam());
        ASSERT_TRUE(lenient->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())));
        EXPECT_TRUE(MessageDifferencer::Equals(*partial, *lenient));
    }
}

INSTANTIATE_TEST_SUITE_P(Schema, EveryMessage, ::testing::ValuesIn(allMessageTypes()),
                         [](const auto& info) { return info.param->name(); });

} // namespace
} // namespace lumora::schema_test
