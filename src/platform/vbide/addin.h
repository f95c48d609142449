// Add-ins: the entry the IDE keeps for each, and the notifications its
// connection object receives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/vbide/constants.h"

namespace vbide {

class VBE;

class AddIn : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"AddIn"; }
  virtual std::u16string ProgId() = 0;
  virtual std::u16string Description() = 0;
  virtual bool Connect() = 0;
  // Connecting loads the add-in (mode 0), disconnecting unloads it.
  virtual void Connect(bool connect) = 0;
  virtual std::shared_ptr<com::Object> Object() = 0;  // the connection object while connected
};

// What a connection object implements for the IDE to call it.
class IDTExtensibility {
 public:
  virtual ~IDTExtensibility() = default;
  virtual void OnConnection(const std::shared_ptr<VBE>& Application, ext_ConnectMode ConnectMode,
                            const std::shared_ptr<AddIn>& AddInInst, std::vector<com::Variant>& custom) = 0;
  virtual void OnDisconnection(ext_DisconnectMode RemoveMode, std::vector<com::Variant>& custom) = 0;
  virtual void OnAddInsUpdate(std::vector<com::Variant>& custom) = 0;
  virtual void OnStartupComplete(std::vector<com::Variant>& custom) = 0;
};

}  // namespace vbide
