#pragma once

#include "engine/core/SystemLanguage.h"

#include <string>

namespace engine {

// Facts about the device. Values are read from the system once; tests may override them.
class SystemInfo {
public:
    // Stable id of this machine: a hash of /etc/machine-id (32 lower-case hex digits).
    static const std::string& DeviceUniqueIdentifier();
    // Device model text (from the DMI product name, else "PC").
    static const std::string& DeviceModel();
    // Operating system text, e.g. "Linux 6.1.0 Debian GNU/Linux 12 (bookworm)".
    static const std::string& OperatingSystem();
    // System memory in MB.
    static int SystemMemorySize();
    // Graphics memory in MB: what the GL driver reported when a window opened, else
    // kStandInGraphicsMemory (drivers without a memory query, headless runs).
    static int GraphicsMemorySize();
    // Shader level in the mobile engine's scale (35: GL 3.3, 45: GL 4.3 compute, 50: GL 4.5):
    // from the GL version of the window's context, else kStandInShaderLevel.
    static int GraphicsShaderLevel();
    // The stand-in values used until (or unless) a GL context reports its own.
    static constexpr int kStandInGraphicsMemory = 1024;
    static constexpr int kStandInShaderLevel = 35;
    // Called by the renderer once its context exists; a value of 0 or less keeps the stand-in.
    static void SetGraphicsFacts(int memoryMb, int shaderLevel);
    // Number of logical processors.
    static int ProcessorCount();
    // Processor frequency in MHz (0 when unknown).
    static int ProcessorFrequency();
    // Processor model text.
    static const std::string& ProcessorType();
    // The user's language from LC_ALL / LC_MESSAGES / LANG (Unknown when unset or unmapped).
    static engine::SystemLanguage SystemLanguage();
    static engine::SystemLanguage GetSystemLanguage() { return SystemLanguage(); }
    // Overrides for tests and for the command line; empty strings / negative values reset.
    static void OverrideDeviceUniqueIdentifier(std::string id);
    static void OverrideSystemLanguage(engine::SystemLanguage language);
    static void OverrideSystemMemorySize(int mb);
    static void OverrideGraphicsMemorySize(int mb);
    static void OverrideGraphicsShaderLevel(int level);
    static void ClearOverrides();
};

} // namespace engine
