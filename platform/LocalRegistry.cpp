// The machine's registry on Linux: see LocalRegistry.h.
#include "platform/LocalRegistry.h"

ILocalRegistry::~ILocalRegistry() = default;

namespace {

class TNoRegistry final : public ILocalRegistry {
public:
  QString value(const QString&, const QString&) const override { return QString(); }
};

} // namespace

const ILocalRegistry& systemRegistry()
{
  static const TNoRegistry registry;
  return registry;
}
