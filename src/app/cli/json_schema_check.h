// A small JSON Schema checker for the tests: the draft-04 keywords the
// output schemas use (type, enum, properties, required,
// additionalProperties, items, minItems, uniqueItems, minimum, maximum,
// pattern, $ref into "#/definitions/", anyOf, oneOf, allOf). "format" and
// "default" are annotations and are not checked.
#pragma once

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

namespace app::testing {

// Problems starts Check at the root with path "$", and Check walks schema and value side by side,
// recursing for members, items and combined schemas and appending to one shared list. The methods
// are const and keep nothing between calls. A schema that uses an unknown type name or another
// form of $ref throws std::invalid_argument rather than adding a problem, so a mistake in the
// schema is not taken for one in the value.
class SchemaCheck {
 public:
  explicit SchemaCheck(nlohmann::json schema) : root_(std::move(schema)) {}

  // Every place where `value` breaks the schema, as "PATH: what".
  std::vector<std::string> Problems(const nlohmann::json& value) const {
    std::vector<std::string> problems;
    Check(root_, value, "$", problems);
    return problems;
  }

 private:
  using json = nlohmann::json;

  // Calls itself until it meets a schema without $ref, so a definition may itself be a reference.
  // Keywords standing beside a $ref are ignored. "#/definitions/item" looks up "item", and at()
  // throws if there is no such definition.
  const json& Resolve(const json& schema) const {
    if (!schema.contains("$ref")) return schema;
    const std::string ref = schema["$ref"];
    const std::string prefix = "#/definitions/";
    if (ref.rfind(prefix, 0) != 0) throw std::invalid_argument("unsupported $ref " + ref);
    return Resolve(root_["definitions"].at(ref.substr(prefix.size())));
  }

  // "integer" goes by how the number is stored: 1 passes, while 1.0 is parsed as floating point
  // and passes as "number" alone.
  static bool HasType(const json& value, const std::string& type) {
    if (type == "object") return value.is_object();
    if (type == "array") return value.is_array();
    if (type == "string") return value.is_string();
    if (type == "integer") return value.is_number_integer();
    if (type == "number") return value.is_number();
    if (type == "boolean") return value.is_boolean();
    if (type == "null") return value.is_null();
    throw std::invalid_argument("unknown type " + type);
  }

  // Collects into a list of its own, so the failures of one alternative never reach the caller's
  // problems. The path is empty because the messages are thrown away.
  bool Valid(const json& schema, const json& value) const {
    std::vector<std::string> scratch;
    Check(schema, value, "", scratch);
    return scratch.empty();
  }

  void Check(const json& schema_ref, const json& value, const std::string& path,
             std::vector<std::string>& problems) const {
    const json& schema = Resolve(schema_ref);
    if (schema.contains("type")) {
      bool ok = false;
      if (schema["type"].is_array()) {
        // One matching name is enough, as in ["string", "null"]. The names after a match are not
        // looked at.
        for (const json& t : schema["type"]) ok = ok || HasType(value, t);
      } else {
        ok = HasType(value, schema["type"]);
      }
      if (!ok) {
        problems.push_back(path + ": not of type " + schema["type"].dump());
        // A value of the wrong type gets this one message; going on would add follow-up problems
        // from enum or the combined schemas.
        return;
      }
    }
    if (schema.contains("enum") && std::find(schema["enum"].begin(), schema["enum"].end(), value) == schema["enum"].end()) {
      problems.push_back(path + ": " + value.dump() + " is not one of " + schema["enum"].dump());
    }
    // Bounds concern numbers alone, so a string under "minimum" passes here and it is for "type"
    // to refuse it. Both bounds are inclusive: a minimum of 1 accepts 1.
    if (value.is_number()) {
      if (schema.contains("minimum") && value.get<double>() < schema["minimum"].get<double>())
        problems.push_back(path + ": below the minimum");
      if (schema.contains("maximum") && value.get<double>() > schema["maximum"].get<double>())
        problems.push_back(path + ": above the maximum");
    }
    // regex_search accepts a match anywhere in the text: "b" matches "abc". A pattern meant for
    // the whole string needs ^ and $.
    if (value.is_string() && schema.contains("pattern") &&
        !std::regex_search(value.get<std::string>(), std::regex(schema["pattern"].get<std::string>()))) {
      problems.push_back(path + ": does not match " + schema["pattern"].dump());
    }
    if (value.is_object()) {
      for (const json& name : schema.value("required", json::array())) {
        if (!value.contains(name.get<std::string>())) problems.push_back(path + ": lacks " + name.dump());
      }
      // Without "properties" this is an empty object, so each member is judged by
      // additionalProperties.
      const json properties = schema.value("properties", json::object());
      for (const auto& [name, member] : value.items()) {
        if (properties.contains(name)) {
          Check(properties[name], member, path + "." + name, problems);
        } else if (schema.contains("additionalProperties")) {
          // May be a boolean or a schema: false reports the member, true accepts it, and a schema
          // is applied to its value. When the keyword is absent, unlisted members are accepted.
          const json& extra = schema["additionalProperties"];
          if (extra.is_boolean()) {
            if (!extra.get<bool>()) problems.push_back(path + ": unexpected member \"" + name + "\"");
          } else {
            Check(extra, member, path + "." + name, problems);
          }
        }
      }
    }
    if (value.is_array()) {
      if (schema.contains("minItems") && value.size() < schema["minItems"].get<size_t>())
        problems.push_back(path + ": too few items");
      if (schema.value("uniqueItems", false)) {
        // Compares each pair once and reports each equal pair, so three equal items give three
        // problems: 0 and 1, 0 and 2, 1 and 2.
        for (size_t i = 0; i < value.size(); ++i)
          for (size_t j = i + 1; j < value.size(); ++j)
            if (value[i] == value[j]) problems.push_back(path + ": items " + std::to_string(i) + " and " + std::to_string(j) + " are equal");
      }
      if (schema.contains("items")) {
        // One schema serves all items, and the index goes into the path, as in "$.list[2]".
        for (size_t i = 0; i < value.size(); ++i) Check(schema["items"], value[i], path + "[" + std::to_string(i) + "]", problems);
      }
    }
    // Unlike the alternatives below, each of these must hold, so their problems go straight into
    // the caller's list with their own messages.
    for (const json& sub : schema.value("allOf", json::array())) Check(sub, value, path, problems);
    if (schema.contains("anyOf")) {
      bool any = false;
      for (const json& sub : schema["anyOf"]) any = any || Valid(sub, value);
      if (!any) problems.push_back(path + ": matches none of anyOf");
    }
    if (schema.contains("oneOf")) {
      int matches = 0;
      // Counts on after the first match, since two matches break oneOf just as none does.
      for (const json& sub : schema["oneOf"]) matches += Valid(sub, value) ? 1 : 0;
      if (matches != 1) problems.push_back(path + ": matches " + std::to_string(matches) + " of oneOf");
    }
  }

  // The checker's own copy; the references Resolve returns from the definitions point into it.
  json root_;
};

}  // namespace app::testing
