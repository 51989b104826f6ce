#pragma once
// Sets an object's serialized fields by name from JSON: the object's binary form (its write
// pass) is walked along its type tree, the fields named in the JSON are replaced, and the result
// is read back into the object through its read pass, exactly as loading would. Every name is
// checked against the type tree and every value against the field's type, so a misspelt field
// or a wrong value is an error naming the field's path.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class Object;
class TypeTree;

// Turns a reference value (a JSON object or null) into an instance ID; the expected class is
// the one the field's type names ("Transform" for "PPtr<Transform>"). False with the reason.
using ReferenceResolver =
    std::function<bool(const nlohmann::json& value, const std::string& expectedClass, int& instanceID, std::string& error)>;

// Applies `fields` (a JSON object) to the object. False with `error` ("m_Mass: expected a
// number, got a string"); the object is then unchanged.
bool ApplyFields(Object& object, const nlohmann::json& fields, const ReferenceResolver& resolver, std::string& error);
