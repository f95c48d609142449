/*
 * Builds the App object from the build-setting macros on the first call; later calls return the
 * same object.
 */
#include "platform/forms/app_object.h"

#include "platform/com/text.h"
#include "platform/forms/app_info_config.h"

namespace forms {

const AppObject& App() {
  static const AppObject app{com::FromUtf8(FERNWICK_APP_TITLE_UTF8), FERNWICK_APP_MAJOR_NUMBER,
                             FERNWICK_APP_MINOR_NUMBER, com::FromUtf8(FERNWICK_APP_FILE_DESCRIPTION_UTF8)};
  return app;
}

}  // namespace forms
