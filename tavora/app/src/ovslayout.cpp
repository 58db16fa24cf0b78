/*
 * Splits the given window rectangle into a strip and a board through stripAndBoard, keeps the
 * parts and places the modules from them. setLayoutRect has to run before relayout, which works
 * from the stored parts. The tile sizes and the recording rectangle also go to DataSingleton.
 */
#include "ovslayout.h"

#include "layoutrules.h"

#include <app/moduleids.h>

#include <corekit/datasingleton.h>

namespace {

// Sums of the board's fractional size are formed in double precision, then truncated.
int t(double value)
{
    return int(value);
}

} // namespace

void OVSLayout::setLayoutRect(QRect windowRect)
{
    const layoutrules::StripAndBoard areas = layoutrules::stripAndBoard(windowRect);
    m_smallVideoSize = areas.smallVideo;
    m_bigVideoSize = areas.bigVideo;
    m_boardSize = areas.board;
    m_stripSize = areas.strip;
    m_stripPos = areas.stripPos;
    m_boardPos = areas.boardPos;
    m_toolBar = areas.toolBar;

    DataSingleton *data = DataSingleton::Instance();
    data->setSmallVideoSize(m_smallVideoSize);
    data->setBigVideoSize(m_bigVideoSize);
    data->setRectScreenRecording(windowRect);
}

void OVSLayout::relayout()
{
    const QPoint &bp = m_boardPos;
    const QSizeF &bs = m_boardSize;
    const QPointF &tp = m_toolBar;
    const QRect title = titleRect();
    place(ModuleId::Courseware, QRect(bp.x(), bp.y(), t(bs.width()), t(bs.height())));
    place(ModuleId::DrawingToolBar, QPoint(t(tp.x()), t(tp.y())));
    place(ModuleId::TeacherCamera, m_stripPos);
    place(ModuleId::VideoStrip, QRect(m_stripPos.x(), m_stripPos.y(), t(m_stripSize.width()), t(m_stripSize.height())));
    // The right edges of chat and board coincide: a board at x 60 that is 1000.6 wide puts the
    // chat at int(770.6) = 770.
    place(ModuleId::Chat, QRect(t(bp.x() + bs.width() - 290), bp.y(), 290, t(bs.height())), Raise::Yes);
    place(ModuleId::PageBar, QPoint(t(bp.x() + bs.width() / 2), t(bp.y() + bs.height())));
    place(ModuleId::RaiseHands, QPoint(t(tp.x() - 20), t(tp.y() + bs.height() - 150)));
    // The left edge centres the module by its own width: a board at x 100, 1000 wide, and a view
    // 200 wide give 100 + 800 / 2 = 500.
    place(ModuleId::ClassBegin,
          QRect(t(bp.x() + (bs.width() - viewSize(ModuleId::ClassBegin).width()) / 2), bp.y() + 10, t(bs.width()),
                t(bs.height())),
          Raise::Yes);
    place(ModuleId::RecordingTime, QPoint(title.right() + 10, 25));
    place(ModuleId::VideoTab, QRect(t(bp.x() + bs.width()), t(bp.y() + bs.height() - 126), 26, 76));
    place(ModuleId::BoardSwitch, QRect(bp.x() - 50, bp.y() + 10, 40, 0));
    place(ModuleId::CoursewareRefresh, QPoint(bp.x() + 10, t(bp.y() + bs.height())));
}
