/*
 * Fills a DisplayOptions by calling seven getters through one helper that catches com::Error
 * around each call, so a failing setting neither stops the later ones nor changes its own option.
 */
#include "addin/settings/option_snapshot.h"

namespace settings {

engine::DisplayOptions ReadDisplayOptions(mSettings& settings, std::optional<com::Error>* failure) {
  engine::DisplayOptions options;
  auto read = [&](bool& option, bool (mSettings::*get)()) {
    try {
      option = (settings.*get)();
    } catch (const com::Error& e) {
      // An error already held is never overwritten, including one the caller left there before the
      // call.
      if (failure && !*failure) *failure = e;
    }
  };
  read(options.ShowConstants, &mSettings::GetShowConstants);
  read(options.ShowVariables, &mSettings::GetShowVariables);
  read(options.ShowTypes, &mSettings::GetShowTypes);
  read(options.ShowEnums, &mSettings::GetShowEnums);
  read(options.ShowCompiler, &mSettings::GetShowCompiler);
  read(options.ShowSectionEnd, &mSettings::GetShowSectionEnd);
  read(options.SortByName, &mSettings::GetSortByName);
  return options;
}

}  // namespace settings
