// The update forms' colours.
#pragma once

#include <QColor>

namespace updatestyle {

inline const QColor TextColour = QColor(95, 106, 108);
inline const QColor Grey = QColor(142, 152, 154);
inline const QColor YellowButtonText = QColor(194, 109, 0);
inline const QColor Percentage = QColor(37, 210, 243);

} // namespace updatestyle
