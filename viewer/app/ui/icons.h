#pragma once
// Toolbar and program icons, drawn with QPainter so they stay sharp at any
// screen scale.
#include <QIcon>
#include <QString>

namespace lumeno {
QIcon DrawIcon(const QString& name);
} // namespace lumeno
