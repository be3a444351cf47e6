#include "qt/whole_file.h"

#include <QSaveFile>

namespace discant {

bool WriteWholeFile(const QString& path, std::span<const std::uint8_t> bytes) {
    QSaveFile file(path);
    // Writing in place would be the one way to damage the old file; better to fail.
    file.setDirectWriteFallback(false);
    // Unbuffered, a write cut short (a full disk, a size limit) shows in what write() returns.
    // Buffered, the cut comes at commit, which then puts the partial file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace discant
