/*
 * Writes findings as text lines, JSON or SARIF, with one class for each form. The two JSON forms
 * never hold the whole document: the constructor writes the head, Add appends one element at a
 * time, and Finish closes the open array and the object, so it has to be called once, after the
 * last Add. Messages about unreadable files are kept until Finish, since they belong outside that
 * open array.
 */
#include "app/cli/check_report.h"

#include <nlohmann/json.hpp>

#include "app/cli/visible_text.h"

namespace app {
namespace {

using nlohmann::json;

// Paths and messages may hold bytes that are not UTF-8, for which dump throws by default; replace
// puts U+FFFD there instead. The -1 keeps each value on one line.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

constexpr const char* kVersion = FERNWICK_VERSION;

class TextReport final : public CheckReport {
 public:
  explicit TextReport(std::ostream& out) : out_(out) {}
  void Add(const ReportedFile& file, const Finding& f) override {
    std::string path = VisibleText(std::string_view(file.path));
    out_ << path << ":" << f.line << ": error: " << VisibleText(std::string_view(f.message)) << "\n";
    if (f.opened_line) {
      out_ << path << ":" << *f.opened_line << ": note: the block opened here";
      if (!f.opened_text.empty()) out_ << ": " << VisibleText(std::string_view(f.opened_text));
      out_ << "\n";
    }
  }

 private:
  std::ostream& out_;
};

// {"version": 1, "findings": [...], "unreadable": [...]}
class JsonReport final : public CheckReport {
 public:
  explicit JsonReport(std::ostream& out) : out_(out) { out_ << "{\"version\":1,\"tool\":{\"name\":\"fernwick\",\"version\":\"" << kVersion << "\"},\"findings\":["; }
  void Add(const ReportedFile& file, const Finding& f) override {
    json finding = {{"path", file.path},
                    {"component", file.component},
                    {"project", file.project.empty() ? json(nullptr) : json(file.project)},
                    {"projects", file.projects},
                    {"line", f.line},
                    {"rule", std::string(f.rule->id())},
                    {"severity", "error"},
                    {"message", f.message}};
    if (f.opened_line) finding["opened"] = {{"line", *f.opened_line}, {"text", f.opened_text}};
    // The separator goes before each element, so no comma is left after the last one. With no
    // findings the array holds just a line break, which is still valid JSON.
    out_ << (first_ ? "\n" : ",\n") << Dump(finding);
    first_ = false;
  }
  void Unreadable(const std::string& message) override { unreadable_.push_back(message); }
  void Finish() override { out_ << "\n],\"unreadable\":" << Dump(unreadable_) << "}\n"; }

 private:
  std::ostream& out_;
  bool first_ = true;
  json unreadable_ = json::array();
};

class SarifReport final : public CheckReport {
 public:
  explicit SarifReport(std::ostream& out) : out_(out) {
    json rules = json::array();
    for (const Rule& rule : BlockRules()) {
      rules.push_back({{"id", std::string(rule.id())},
                       {"shortDescription", {{"text", rule.title}}},
                       {"fullDescription", {{"text", rule.description}}},
                       {"defaultConfiguration", {{"level", "error"}}}});
    }
    json driver = {{"name", "fernwick"}, {"version", kVersion}, {"rules", rules}};
    out_ << "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\",\"runs\":[{"
         << "\"tool\":" << Dump(json{{"driver", driver}}) << ",\"columnKind\":\"utf16CodeUnits\",\"results\":[";
  }
  void Add(const ReportedFile& file, const Finding& f) override {
    auto location = [&](int32_t line) {
      return json{{"artifactLocation", {{"uri", PathUri(file.path)}}}, {"region", {{"startLine", std::max(line, 1)}}}};
    };
    std::string qualified = file.project.empty() ? file.component : file.project + "." + file.component;
    // ruleIndex is a pointer difference, so f.rule must point into the array of BlockRules(); the
    // address of a copied Rule would give a meaningless number. The constructor lists the rules in
    // the same order, which makes the index fit the driver's list.
    json result = {{"ruleId", std::string(f.rule->id())},
                   {"ruleIndex", f.rule - BlockRules().data()},
                   {"level", "error"},
                   {"message", {{"text", f.message}}},
                   {"locations",
                    {{{"physicalLocation", location(f.line)},
                      {"logicalLocations", {{{"name", file.component}, {"fullyQualifiedName", qualified}, {"kind", "module"}}}}}}}};
    if (f.opened_line) {
      std::string text = "the block opened here" + (f.opened_text.empty() ? "" : ": " + f.opened_text);
      result["relatedLocations"] = {{{"id", 1}, {"physicalLocation", location(*f.opened_line)}, {"message", {{"text", text}}}}};
    }
    if (!file.projects.empty()) result["properties"] = {{"projects", file.projects}};
    out_ << (first_ ? "\n" : ",\n") << Dump(result);
    first_ = false;
  }
  void Unreadable(const std::string& message) override {
    notifications_.push_back({{"level", "error"}, {"message", {{"text", message}}}});
  }
  void Finish() override {
    // One unreadable file makes the run unsuccessful; findings alone do not.
    json invocation = {{"executionSuccessful", notifications_.empty()}};
    if (!notifications_.empty()) invocation["toolExecutionNotifications"] = notifications_;
    out_ << "\n],\"invocations\":" << Dump(json::array({invocation})) << "}]}\n";
  }

 private:
  std::ostream& out_;
  bool first_ = true;
  json notifications_ = json::array();
};

}  // namespace

std::string PathUri(const std::string& path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = !path.empty() && path[0] == '/' ? "file://" : "";
  // Unsigned, because a plain char may be negative above 0x7F and the shift below would then index
  // before the start of kHex. Byte 0xE2 gives the digits E and 2, written %E2.
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri;
}

std::unique_ptr<CheckReport> MakeCheckReport(const std::string& format, std::ostream& out) {
  if (format == "json") return std::make_unique<JsonReport>(out);
  if (format == "sarif") return std::make_unique<SarifReport>(out);
  // Any other name falls through to text; RegisterCheckCommand lets only the three known names in.
  return std::make_unique<TextReport>(out);
}

}  // namespace app
