// The courseware mediator's instruments: the tool bar's buttons and pop-ups, the teacher's
// choices applied to both drawing surfaces, and the courseware window's function keys.
#include "pptmediator.h"
#include "pptroomstate.h"

#include "pptproxy.h"

#include <ppt/cpptselectview.h>
#include <ppt/pptnotifications.h>
#include <ppt/pptwindow.h>

#include <interactive/interactivewidget.h>
#include <quizdock/quesbankpushrecordwidget.h>
#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/cclearhandwritingwidget.h>
#include <whiteboard/ceraserselectwidget.h>
#include <whiteboard/cpenselectwidget.h>
#include <whiteboard/cshapeselectwidget.h>
#include <whiteboard/ctextselectwidget.h>
#include <whiteboard/imagearea.h>

#include <app/notify.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>

#include <QTimer>

#include <cmath>

namespace {

using pptroom::flagRecord;

// How long a pop-up stays up when the pointer never enters it; entering stops the timer.
constexpr int PopupHideMs = 3000;
// The pop-ups' placing kinds and sizes.
constexpr int TextKind = 1;
constexpr int PenKind = 2;
constexpr int EraserKind = 3;
constexpr int ShapeKind = 4;
// This kind and QuestionBankKind are the two that popupPosition treats differently. The others
// share one offset from the tool bar.
constexpr int InteractionsKind = 5;
constexpr int ClearKind = 7;
constexpr int QuestionBankKind = 8;
const QSize ColourPopupSize(146, 127);
const QSize EraserPopupSize(147, 70);
const QSize ClearPopupSize(86, 34);
// Text sizes in points per pixel of the page width, for the three levels.
constexpr double TextPointsPerWidth[] = {12.0 / 748, 18.0 / 748, 24.0 / 748};

// A choice's record: the handler's name (the slot that connected it, marked as its lambda), the
// action and the choice's own key and value.
void choiceRecord(const char *slot, const char *action, const char *key, const QVariant &value)
{
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("actionname"), QString::fromLatin1(key)},
                                   {QString::fromLatin1(slot) + QStringLiteral("::<lambda>"),
                                    QString::fromLatin1(action), value},
                                   QStringLiteral("ACTION"));
}

QString colourText(const QColor &color)
{
    // Pure red gives "red-255,green-0,blu-0".
    return QStringLiteral("red-%1,green-%2,blu-%3").arg(color.red()).arg(color.green()).arg(color.blue());
}

bool arrowAtLeft()
{
    // The same class type test as in popupPosition: in an open class the pop-ups stand at the
    // bar's right edge, in the other types left of it. The two tests must stay in step.
    return DataSingleton::Instance()->getClassType() != GlobalEnum::ClassTypeOpen;
}

double pageWidth()
{
    // Text sizes are fractions of this width, so a level means more points on a wider page.
    return DataSingleton::Instance()->getPptSize().width();
}

} // namespace

ImageArea *PPTMediator::coursewareSurface() const
{
    // Null without a window, which is why callers test the result each time before drawing on it.
    return m_pPptWindow ? m_pPptWindow->getImageArea() : nullptr;
}

ImageArea *PPTMediator::whiteboardSurface() const
{
    return m_pPptWindow ? m_pPptWindow->getWhiteBoardArea() : nullptr;
}

bool PPTMediator::onWhiteboardSide() const
{
    return pptroom::onWhiteboard();
}

// -- shared operations ----------------------------------------------------------------------

void PPTMediator::setInstrument(int instrument)
{
    // The courseware surface also has painting switched off, the interactive flag passed on and
    // its cursor restored, while the whiteboard takes the instrument alone. Setting both keeps the
    // same tool in hand when the room changes sides.
    if (ImageArea *surface = coursewareSurface()) {
        surface->setInstrument(instrument);
        surface->setIsPaint(false);
        surface->setInstrumentsFlag(m_bIsInterActivePPt);
        surface->restoreCursor();
    }
    if (ImageArea *board = whiteboardSurface())
        board->setInstrument(instrument);
}

void PPTMediator::hideAllPopups()
{
    // The pop-ups are made on first use, so entries may be null and are skipped. The courseware
    // list, the interactions and the question bank are in the list too, so opening a tool closes
    // them as well.
    const QList<QWidget *> popups{m_pTextSelectWidget,   m_pPenSelectWidget, m_pShapeSelectWidget,
                                  m_pEraserSelectWidget, m_pPptSelectView,   m_pInteractiveWidget,
                                  m_pQuesBankWidget,     m_pClearHandWritingWidget};
    for (QWidget *popup : popups) {
        if (popup)
            popup->hide();
    }
}

void PPTMediator::showCoursewareArea()
{
    // On the whiteboard side this does nothing; otherwise choosing a tool would take the teacher
    // away from the board.
    if (m_pPptWindow && !onWhiteboardSide())
        m_pPptWindow->showBoard(false, 0);
}

QPoint PPTMediator::popupPosition(int kind, const QWidget *popup, QPoint point) const
{
    // The popup must have its final size before this call, because its height goes into the
    // vertical place.
    const QRect bar = m_pToolBar ? m_pToolBar->geometry() : QRect();
    const int height = popup ? popup->height() : 0;
    // With the bar at x 800, the interactions pop-up starts at 540 and the others at 645. An open
    // class ignores both offsets and starts at the bar's right edge.
    int x = bar.x() - (kind == InteractionsKind ? 260 : 155);
    if (DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOpen)
        x = bar.right();
    // Centres the pop-up on a span of 50 pixels starting at the point, truncating toward zero. For
    // point y 300, a height of 34 gives 308, and a height of 127 gives 261.5, cut to 261.
    int y = int(std::trunc(point.y() + (50 - height) / 2.0));
    if (kind == QuestionBankKind) {
        if (const QWidget *top = DataSingleton::Instance()->m_pTopWidget) {
            // Only the question bank is lifted off the lower edge. With the top window's bottom at
            // 700, y 500 and height 300, the end would be at 800, so y becomes 700 - 300 - 20 =
            // 380.
            const int bottom = top->frameGeometry().bottomRight().y();
            if (y + height > bottom)
                y = bottom - height - 20;
        }
    }
    return QPoint(x, y);
}

void PPTMediator::restorePageView()
{
    // The view is shown again only when closeTextWidget returns true; otherwise the window is left
    // untouched. The board or the page is then chosen by the side the room is on.
    if (!m_pPptWindow || !m_pPptWindow->closeTextWidget())
        return;
    if (onWhiteboardSide())
        m_pPptWindow->showBoard(true, m_nWhiteBoardID);
    else
        m_pPptWindow->showBoard(false, 0);
}

bool PPTMediator::isPptAreaClickSelected() const
{
    // Without a tool bar the answer is false, so the page takes no clicks.
    return m_pToolBar && m_pToolBar->isPptAreaCanClick();
}

// -- the pop-ups ------------------------------------------------------------------------------

void PPTMediator::beginToolSlot(const char *function)
{
    flagRecord(function);
    // A tool slot has to call this before it shows its own pop-up, since every tool pop-up is
    // hidden here, including the one about to open.
    hideAllPopups();
    restorePageView();
    showCoursewareArea();
}

void PPTMediator::connectPopupFocus(QWidget *popup)
{
    // Every tool pop-up has these two signals; the pointer entering stops the hide timer and
    // leaving hides the pop-up at once.
    QPointer<QWidget> guard(popup);
    auto stop = [this] { m_pPopupHideTimer->stop(); };
    auto hide = [guard] {
        if (guard)
            guard->hide();
    };
    // The text, pen and shape pop-ups all derive from the colour widget, so this branch serves the
    // three of them.
    if (auto *colours = qobject_cast<CBaseColorSelectWidget *>(popup)) {
        connect(colours, &CBaseColorSelectWidget::sig_focusIn, this, stop);
        connect(colours, &CBaseColorSelectWidget::sig_focusOut, this, hide);
    } else if (auto *eraser = qobject_cast<CEraserSelectWidget *>(popup)) {
        connect(eraser, &CEraserSelectWidget::sig_focusIn, this, stop);
        connect(eraser, &CEraserSelectWidget::sig_focusOut, this, hide);
    } else if (auto *clear = qobject_cast<CClearHandWritingWidget *>(popup)) {
        connect(clear, &CClearHandWritingWidget::sig_focusIn, this, stop);
        connect(clear, &CClearHandWritingWidget::sig_focusOut, this, hide);
    }
}

void PPTMediator::startPopupHideTimer(QWidget *popup)
{
    // One timer serves all the pop-ups. Dropping the earlier timeout connections first makes it
    // hide only the latest pop-up, and keeps handlers from piling up with each click.
    m_pPopupHideTimer->disconnect(this);
    // The pop-up may be destroyed while the timer runs; the guard is then null and the timeout
    // does nothing.
    QPointer<QWidget> guard(popup);
    connect(m_pPopupHideTimer, &QTimer::timeout, this, [guard] {
        if (guard)
            guard->hide();
    });
    // Starting a timer that is already running restarts it, so each opening gets the full three
    // seconds.
    m_pPopupHideTimer->start(PopupHideMs);
}

void PPTMediator::showPopupFor(QWidget *popup, int kind, QSize size, QPoint point)
{
    // The size comes before the move because popupPosition reads the height. The eraser's 70
    // pixels give (50 - 70) / 2 = -10, so it starts 10 pixels above the point. The popup must not
    // be null.
    popup->setFixedSize(size);
    popup->move(popupPosition(kind, popup, point));
    popup->show();
    popup->raise();
}

template <class Popup>
Popup *PPTMediator::ensurePopup(QPointer<Popup> &popup)
{
    // The pointer is also null again after the pop-up was destroyed, for instance along with its
    // parent, and a new one is then made. The focus signals are connected only at creation, so
    // they are never doubled.
    if (!popup) {
        popup = new Popup(DataSingleton::Instance()->m_pTopWidget, arrowAtLeft());
        connectPopupFocus(popup);
    }
    return popup;
}

void PPTMediator::slot_textBtnClicked(QPoint oTopLeftGlobalPoint)
{
    // Static, so the lambdas below can use the name without capturing it and still find it valid
    // long after the slot has returned.
    static const char *const function = "PPTMediator::slot_textBtnClicked";
    beginToolSlot(function);
    if (m_pShapeSelectWidget)
        m_pShapeSelectWidget->clearSelect();
    // The choice signals are connected only when the pop-up is new. Connecting at every click
    // would apply and record each choice several times.
    if (!m_pTextSelectWidget) {
        CTextSelectWidget *popup = ensurePopup(m_pTextSelectWidget);
        connect(popup, &CTextSelectWidget::sig_sendTextSizeLevel, this, [this](int level) {
            choiceRecord(function, "sig_sendTextSizeLevel", "textsizelevel", level);
            applyTextSizeLevel(level);
        });
        connect(popup, &CBaseColorSelectWidget::sig_sendColor, this, [this](QColor color) {
            // Both surfaces get the colour, so text looks the same on the courseware and on the
            // whiteboard.
            for (ImageArea *surface : {coursewareSurface(), whiteboardSurface()}) {
                if (surface)
                    surface->setTextColor(color);
            }
            choiceRecord(function, "sig_sendColor", "color", colourText(color));
        });
    }
    if (m_pToolBar) {
        setInstrument(ElementText);
        CTextSelectWidget *popup = m_pTextSelectWidget;
        popup->setFixedSize(ColourPopupSize);
        popup->move(popupPosition(TextKind, popup, oTopLeftGlobalPoint));
        popup->show();
        // The level whose size the text font has now; none when it matches no level.
        const double points = m_textFont.pointSizeF();
        // On a page 748 wide the levels are 12, 18 and 24 points, so a font of 18 points marks
        // level 2. The sizes are computed doubles, hence the tolerance of 0.01 in place of an
        // exact comparison. If the page width has changed since the choice, no level may match.
        for (int level = 1; level <= 3; ++level) {
            if (std::abs(points - pageWidth() * TextPointsPerWidth[level - 1]) < 0.01) {
                popup->setLevel(level);
                break;
            }
        }
        popup->raise();
        popup->clearFlag();
        if (ImageArea *surface = coursewareSurface())
            popup->setColor(surface->textColor());
        startPopupHideTimer(popup);
    }
    if (m_pPptWindow)
        m_pPptWindow->slot_receiveInstrument(ElementText);
}

void PPTMediator::applyTextSizeLevel(int level)
{
    // A level outside 1 to 3 keeps the present font, which is still handed to the window below.
    // The check also guards the index into the table.
    if (level >= 1 && level <= 3) {
        QFont font;
        // On a page 1496 wide, level 1 gives 1496 * 12 / 748 = 24 points.
        font.setPointSizeF(pageWidth() * TextPointsPerWidth[level - 1]);
        font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
        m_textFont = font;
    }
    if (m_pPptWindow)
        m_pPptWindow->setTextFont(m_textFont);
}

void PPTMediator::slot_penBtnClicked(QPoint oTopLeftGlobalPoint)
{
    static const char *const function = "PPTMediator::slot_penBtnClicked";
    beginToolSlot(function);
    if (m_pShapeSelectWidget)
        m_pShapeSelectWidget->clearSelect();
    if (!m_pPenSelectWidget) {
        CPenSelectWidget *popup = ensurePopup(m_pPenSelectWidget);
        connect(popup, &CBaseColorSelectWidget::sig_sendColor, this, [this](QColor color) {
            for (ImageArea *surface : {coursewareSurface(), whiteboardSurface()}) {
                if (surface)
                    surface->setPenColor(color);
            }
            choiceRecord(function, "sig_sendColor", "color", colourText(color));
        });
        connect(popup, &CPenSelectWidget::sig_sendPenSize, this, [this](int size) {
            for (ImageArea *surface : {coursewareSurface(), whiteboardSurface()}) {
                if (surface)
                    surface->setPenWidth(double(size));
            }
            choiceRecord(function, "sig_sendPenSize", "size", size);
        });
        // The starting width is set only when the pop-up is created. On later clicks the width
        // chosen in the meantime has to stay.
        for (ImageArea *surface : {coursewareSurface(), whiteboardSurface()}) {
            if (surface)
                surface->setPenWidth(3.0);
        }
    }
    if (m_pToolBar) {
        setInstrument(ElementPencil);
        CPenSelectWidget *popup = m_pPenSelectWidget;
        // The pop-up takes its colour from the courseware surface and is shown only when there is
        // one, though the pencil has been set already.
        if (ImageArea *surface = coursewareSurface()) {
            popup->setColor(surface->penColor());
            popup->setFixedSize(ColourPopupSize);
            popup->move(popupPosition(PenKind, popup, oTopLeftGlobalPoint));
            popup->show();
            popup->clearFlag();
            popup->raise();
        }
        startPopupHideTimer(popup);
    }
    if (m_pPptWindow)
        m_pPptWindow->slot_receiveInstrument(ElementPencil);
}

void PPTMediator::slot_shapeBtnClicked(QPoint oTopLeftGlobalPoint)
{
    static const char *const function = "PPTMediator::slot_shapeBtnClicked";
    beginToolSlot(function);
    if (!m_pShapeSelectWidget) {
        CShapeSelectWidget *popup = ensurePopup(m_pShapeSelectWidget);
        connect(popup, &CBaseColorSelectWidget::sig_sendColor, this, [this](QColor color) {
            for (ImageArea *surface : {coursewareSurface(), whiteboardSurface()}) {
                if (surface)
                    surface->setShapeColor(color);
            }
            choiceRecord(function, "sig_sendColor", "color", colourText(color));
        });
        connect(popup, &CShapeSelectWidget::sig_sendShapeSelect, this, [this](int kind) {
            // A chosen shape is itself the instrument, so it goes to both surfaces and to the
            // window, unlike a colour, which leaves the tool in hand unchanged.
            setInstrument(kind);
            if (m_pPptWindow)
                m_pPptWindow->slot_receiveInstrument(InstrumentsEnum(kind));
            choiceRecord(function, "sig_sendShapeSelect", "etype", kind);
        });
    }
    if (!m_pToolBar)
        return;
    CShapeSelectWidget *popup = m_pShapeSelectWidget;
    if (ImageArea *surface = coursewareSurface()) {
        popup->setColor(surface->shapeColor());
        popup->setFixedSize(ColourPopupSize);
        popup->move(popupPosition(ShapeKind, popup, oTopLeftGlobalPoint));
        // A shape already in use stays: with the ellipse active, opening the pop-up keeps the
        // ellipse. Coming from any other tool, such as the pencil, the solid line becomes the
        // instrument, so drawing works before a shape is picked.
        switch (surface->currentInstrument()) {
        case ElementSolidLine:
        case ElementRectangle:
        case ElementEllipse:
        case ElementArrow:
        case ElementDashedLine:
            break;
        default:
            setInstrument(ElementSolidLine);
        }
        popup->show();
        popup->clearFlag();
        popup->raise();
    }
    startPopupHideTimer(popup);
}

void PPTMediator::slot_eraserBtnClicked(QPoint oTopLeftGlobalPoint)
{
    static const char *const function = "PPTMediator::slot_eraserBtnClicked";
    beginToolSlot(function);
    if (!m_pEraserSelectWidget) {
        CEraserSelectWidget *popup = ensurePopup(m_pEraserSelectWidget);
        connect(popup, &CEraserSelectWidget::sig_sendEraserSize, this, [this](int size) {
            choiceRecord(function, "sig_sendEraserSize", "size", size);
            // The choice has been recorded by now, so a size outside 1 to 3 shows up in the log
            // but does not reach the surfaces.
            if (size < 1 || size > 3)
                return;
            const double diameter = 16.0 + 10.0 * size; // 26, 36, 46
            for (ImageArea *surface : {coursewareSurface(), whiteboardSurface()}) {
                if (surface)
                    surface->setEraserSize(diameter);
            }
        });
    }
    if (m_pToolBar) {
        setInstrument(ElementEraser);
        showPopupFor(m_pEraserSelectWidget, EraserKind, EraserPopupSize, oTopLeftGlobalPoint);
        startPopupHideTimer(m_pEraserSelectWidget);
    }
    if (m_pPptWindow)
        m_pPptWindow->slot_receiveInstrument(ElementEraser);
}

void PPTMediator::slot_clearAllBtnClicked(QPoint oTopLeftGlobalPoint)
{
    beginToolSlot("PPTMediator::slot_clearAllBtnClicked");
    // The button only opens the question. Nothing is cleared until the pop-up's own signal calls
    // clearAllHandWriting, and the current instrument is not changed.
    if (!m_pClearHandWritingWidget) {
        CClearHandWritingWidget *popup = ensurePopup(m_pClearHandWritingWidget);
        connect(popup, &CClearHandWritingWidget::sig_clickQueryClearHandWriting, this,
                &PPTMediator::clearAllHandWriting);
    }
    showPopupFor(m_pClearHandWritingWidget, ClearKind, ClearPopupSize, oTopLeftGlobalPoint);
    startPopupHideTimer(m_pClearHandWritingWidget);
}

void PPTMediator::clearAllHandWriting()
{
    if (m_pClearHandWritingWidget)
        m_pClearHandWritingWidget->hide();
    if (!m_pToolBar)
        return;
    // Until the clearing answer comes back the tools stay off.
    m_pToolBar->setEnabled(false);
    if (!m_pPptProxy)
        return;
    // On the whiteboard the request names the board, on courseware the id, page and inner index,
    // so strokes on other pages are not asked to go. The surfaces themselves are not touched here.
    if (onWhiteboardSide())
        m_pPptProxy->broadClearWhiteBoardPens(m_nWhiteBoardID);
    else
        m_pPptProxy->broadClearPens(m_strCurrentPptID, m_nCurrentPage, m_nInnerIndex);
}

// -- the mouse mode ---------------------------------------------------------------------------

void PPTMediator::slot_mouseBtnClicked(bool bPPtAreaCanClick)
{
    // Recorded before the side is tested, so a click on the whiteboard side is logged even though
    // it changes nothing.
    CoreKit::Instance()->logReport(
        {QStringLiteral("function"), QStringLiteral("actionname"), QStringLiteral("isPPtAreaCanClick")},
        {QStringLiteral("PPTMediator::slot_mouseBtnClicked"), QStringLiteral("pptAreacanClicked"), bPPtAreaCanClick},
        QStringLiteral("ACTION"));
    if (onWhiteboardSide())
        return;
    // An open text box closes: the pencil takes over before the clicks go to the page.
    if (bPPtAreaCanClick && coursewareSurface() && coursewareSurface()->currentInstrument() == ElementText)
        setInstrument(ElementPencil);
    if (m_pPptWindow)
        m_pPptWindow->setPPtAreaCanClick(bPPtAreaCanClick);
}

// -- function keys ----------------------------------------------------------------------------

void PPTMediator::selectPenFromKey(int instrument, bool clearShape, const char *function)
{
    flagRecord(function);
    // The same preparation as in beginToolSlot, but a key opens no pop-up afterwards.
    hideAllPopups();
    restorePageView();
    showCoursewareArea();
    if (m_pToolBar) {
        // The bar's mouse mode goes off, because a drawing tool and clicks into the page exclude
        // each other.
        m_pToolBar->setPptAreaCanClick(false);
        setInstrument(instrument);
    }
    // F5 clears the mark in the shape pop-up and F6 leaves it, as the pen and eraser buttons do.
    if (clearShape && m_pShapeSelectWidget)
        m_pShapeSelectWidget->clearSelect();
    if (m_pPptWindow) {
        // The window learns the instrument even without a tool bar. The cursor is restored after
        // that call, so that whatever it sets does not stay.
        m_pPptWindow->slot_receiveInstrument(InstrumentsEnum(instrument));
        if (ImageArea *surface = coursewareSurface())
            surface->restoreCursor();
    }
}

void PPTMediator::slot_shortcut_F5()
{
    selectPenFromKey(ElementPencil, true, "PPTMediator::slot_shortcut_F5");
}

void PPTMediator::slot_shortcut_F6()
{
    selectPenFromKey(ElementEraser, false, "PPTMediator::slot_shortcut_F6");
}

void PPTMediator::slot_shortcut_F7()
{
    flagRecord("PPTMediator::slot_shortcut_F7");
    if (m_pToolBar)
        slot_clearAllBtnClicked(m_pToolBar->clearAllButtonPos());
}

void PPTMediator::slot_shortcut_F8()
{
    flagRecord("PPTMediator::slot_shortcut_F8");
    // The key press is recorded at any time, but the dialog is asked for only while the class is
    // running.
    if (DataSingleton::Instance()->getLiveStatus() == GlobalEnum::LiveBegun)
        notify::send<notify::AbcdSettingDlgClicked>();
}
