// TReaManager: see ReaManager.h.
#include "screens/ReaManager.h"

#include "screens/ReaDistribution.h"

// Sets up the configuration manager under the name "reamanager" and keeps the environment passed
// in.
TReaManager::TReaManager(TReaEnvironment environment)
    : TConfigManager(QStringLiteral("reamanager")), fEnv(std::move(environment))
{}

TReaManager::~TReaManager() = default;
