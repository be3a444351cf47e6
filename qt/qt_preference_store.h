#pragma once

// The settings kept between runs with QSettings: an INI file of the user's, Discant/Discant.ini
// under the configuration folder (XDG_CONFIG_HOME, else ~/.config). Only a regular file is read
// and written (through a symbolic link, the file it leads to): a pipe there would block the
// start, and writing back would put a plain file in place of a device. With anything else there
// the settings last for the run only, and the thing is left as it is.

#include <memory>

#include <QSettings>
#include <QString>

#include "storage/preference_store.h"

namespace discant {

class QtPreferenceStore final : public PreferenceStore {
  public:
    // The user's file of the application; needs the QApplication's names set.
    QtPreferenceStore();
    // A file of the caller's choice, for tests.
    explicit QtPreferenceStore(const QString& iniFile);

    StoredValue Read(std::string_view key) const override;
    void Write(std::string_view key, std::int32_t value) override;
    bool Synchronize() override;

  private:
    std::unique_ptr<QSettings> settings_;  // none when the file is not a regular file
    MemoryPreferenceStore runOnly_;
};

}  // namespace discant
