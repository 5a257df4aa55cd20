#pragma once

// Reflection helpers shared by the schema tests: they walk whatever the message file
// declares, so a message added to the schema is covered without touching the tests.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <vector>

namespace lumora::schema_test {

const google::protobuf::FileDescriptor& messageFile();

// Every top-level message type of the message file, in declaration order.
std::vector<const google::protobuf::Descriptor*> allMessageTypes();

// A fresh object of the generated class for `type`.
std::unique_ptr<google::protobuf::Message> newMessage(const google::protobuf::Descriptor* type);

// Sets every field of `msg` to a value unlike the field's default. Repeated fields get two
// distinct elements; message fields are filled recursively until `maxDepth` levels deep,
// below which they are left unset.
void fillAllFields(google::protobuf::Message& msg, int maxDepth = 4);

// One step from a message into one of its fields; `index` picks the element of a repeated
// field and is ignored for a singular one.
struct FieldStep {
    const google::protobuf::FieldDescriptor* field;
    int index;
};
using FieldPath = std::vector<FieldStep>;

// Paths to every required field reachable in `msg` through set message fields (the first
// element of a repeated message field stands for all of them).
std::vector<FieldPath> requiredFieldPaths(const google::protobuf::Message& msg);

// Clears the last field of `path` inside `msg`; the steps before it must lead to set messages.
void clearAt(google::protobuf::Message& msg, const FieldPath& path);

std::string describe(const FieldPath& path);

std::string toHex(const std::string& bytes);

} // namespace lumora::schema_test
