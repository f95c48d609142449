/*
 * Checks file-type associations against a registry object made anew for each test. The
 * associations are written through hxRegistry and then read back from the registry itself, under
 * both roots, so a mistake in hxRegistry's own reading cannot hide one in its writing.
 */
#include <gtest/gtest.h>

#include "addin/registry/hx_registry.h"
#include "addin/registry/registry_test_support.h"

namespace registry {
namespace {

using namespace winreg;
using com::Variant;

class AssociationTest : public testing::Test {
 protected:
  // After each test no key may be left open, not even where a call raised an error.
  void TearDown() override { EXPECT_EQ(registry_->OpenKeyCount(), 0); }

  // The default value of a key under both places an association lives.
  void ExpectBoth(const std::string& path, const std::string& text) {
    for (auto [root, prefix] : {std::pair{HKEY_CLASSES_ROOT, ""}, std::pair{HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\"}}) {
      SCOPED_TRACE(prefix + path);
      StoredValue v = Stored(*registry_, root, (prefix + path).c_str(), "");
      EXPECT_TRUE(v.found);
      // The stored data includes the final zero, so it is part of the comparison.
      EXPECT_EQ(v.data, text + '\0');
    }
  }
  bool Exists(const std::string& path) { return Stored(*registry_, HKEY_CLASSES_ROOT, path.c_str(), "").found; }

  // Declared before reg_, which is built from it; members are initialised in the order of
  // declaration.
  std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
  hxRegistry reg_{registry_};
};

TEST_F(AssociationTest, WritesTheClassItsIconAndTheChosenVerbs) {
  // The extension comes without its dot, and "new" is refused although a text is given for it, so
  // only the flag can keep that verb out.
  reg_.CreateEXEAssociation(u"/opt/tool", u"Tool.Document", u"Tool document", u"tdoc", u"&Open", true,
                            u"&Print", false, u"&New", true, u"&Add", 2);
  ExpectBoth(".tdoc", "Tool.Document");
  ExpectBoth("Tool.Document", "Tool document");
  ExpectBoth("Tool.Document\\DefaultIcon", "/opt/tool,2");
  ExpectBoth("Tool.Document\\shell\\open", "&Open");
  ExpectBoth("Tool.Document\\shell\\open\\command", "\"/opt/tool\" \"%1\"");
  ExpectBoth("Tool.Document\\shell\\print\\command", "\"/opt/tool\" /p \"%1\"");
  ExpectBoth("Tool.Document\\shell\\add\\command", "\"/opt/tool\" /a \"%1\"");
  EXPECT_FALSE(Exists("Tool.Document\\shell\\new"));
}

TEST_F(AssociationTest, AdditionalVerbsNeedTriplesAndAnExistingClass) {
  // The list is too short and the class is missing as well; the error shows that the length is
  // checked first.
  ExpectRaises([&] { reg_.CreateAdditionalEXEAssociations(u"Tool.Document", {Variant(u"edit")}); }, kErrRegistry,
               u"Invalid parameter list passed to CreateAdditionalEXEAssociations - expected Name/Text/Command");
  std::vector<Variant> edit = {Variant(u"edit"), Variant(u"&Edit"), Variant(u"\"/opt/tool\" /e \"%1\"")};
  ExpectRaises([&] { reg_.CreateAdditionalEXEAssociations(u"Tool.Document", edit); }, kErrRegistry,
               u"Error - attempt to create additional associations before class defined.");

  // Creates the class that the call before was missing, after which the same triple is accepted.
  reg_.CreateEXEAssociation(u"/opt/tool", u"Tool.Document", u"Tool document", u".tdoc");
  reg_.CreateAdditionalEXEAssociations(u"Tool.Document", edit);
  ExpectBoth("Tool.Document\\shell\\edit", "&Edit");
  ExpectBoth("Tool.Document\\shell\\edit\\command", "\"/opt/tool\" /e \"%1\"");
}

}  // namespace
}  // namespace registry
