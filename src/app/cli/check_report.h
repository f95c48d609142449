// The three forms of check's report on standard output: text lines for
// people and compilers' error parsers, a JSON document, and a SARIF 2.1.0
// log for code-scanning services. Written as the files come, so output
// streams; problems and the summary go to standard error.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/findings.h"

namespace app {

// One checked component file as the report names it.
struct ReportedFile {
  std::string path;                   // as given or as the project names it
  std::string component;              // its VB name
  std::string project;                // empty for a file given by itself
  std::vector<std::string> projects;  // every project that names it
};

class CheckReport {
 public:
  virtual ~CheckReport() = default;
  virtual void Add(const ReportedFile& file, const Finding& finding) = 0;
  // A file that could not be read (also said on standard error).
  virtual void Unreadable(const std::string& message) { (void)message; }
  virtual void Finish() {}
};

// format: "text", "json" or "sarif".
std::unique_ptr<CheckReport> MakeCheckReport(const std::string& format, std::ostream& out);

// A path as a URI reference: relative paths stay relative, "/" separated,
// with every byte outside the unreserved set percent-encoded; an absolute
// path becomes a file:// URI.
std::string PathUri(const std::string& path);

}  // namespace app
