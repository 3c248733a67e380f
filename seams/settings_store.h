#pragma once

#include <string>

namespace zb {

// Per-user store of text values addressed by application, section and key.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    virtual std::string Read(const std::string& app, const std::string& section,
                             const std::string& key, const std::string& defaultValue) = 0;
    virtual void Write(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& value) = 0;
    virtual void Remove(const std::string& app, const std::string& section,
                        const std::string& key) = 0;
};

}  // namespace zb
