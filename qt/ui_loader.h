#pragma once

// Reads a window from its Designer file, making our own widget classes: DiscantCanvas (the
// drawing surface) and DiscantArrows (a pair of repeating arrows).

#include <memory>

#include <QString>
#include <QWidget>

namespace discant {

// The top-level widget of the file, hidden; null when the file is missing or unreadable.
std::unique_ptr<QWidget> LoadInterface(const QString& path);

}  // namespace discant
