// The board and courseware label strip.
#include <whiteboard/cwhiteboardandcoursewareswitch.h>

#include <whiteboard/defclickablelabel.h>

#include "barpictures.h"

#include <common/ctexttooltip.h>
#include <corekit/buttonicon.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/kxutil.h>
#include <corekit/totalcommon.h>

#include <QCursor>
#include <QFontMetrics>
#include <QTimer>

#include <cmath>

namespace {

// Runs a vertical strip of overlapping labels: an optional whiteboard label first, then courseware
// labels, with at most one of them current. addLabel() selects or creates a label without a
// signal, while a click goes through labelClicked(), which may refuse it, otherwise disables the
// other labels for a while, selects and emits boardLabelClicked(). m_labels holds the order from
// top to bottom, and labels leave it through takeOut(), so that m_pCurrent never keeps a removed
// one. The label limit is static and shared by all strips.
const int Overlap = 18;
const int ClickGuardMs = 3000;
const int MaximumLabels = 6;
const QString Icons = QStringLiteral(":/res/ppt/instruments-icons/");

// One state picture: the ground scaled into its box at (0, 0) and the text written top to bottom.
QPixmap *labelPicture(const QString &ground, QSize box, QPoint textAt, const QString &text, int fontSize)
{
    auto *icon = new ButtonIcon(50, 120);
    icon->setIcon(QPixmap(ground).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation), QPoint(0, 0));
    icon->setTextAlignVertical(true, 5, 12);
    icon->setText(text, textAt, fontSize, 50, 120, QColor(QStringLiteral("#000000")), false, false);
    icon->paint();
    return icon;
}

} // namespace

// Negative means not worked out yet; addLabel() does that when it first has to create a label.
int CWhiteboardAndCoursewareSwitch::s_nLabelLimit = -1;

CWhiteboardAndCoursewareSwitch::CWhiteboardAndCoursewareSwitch(int height, DataSingleton::BoardStatus, QWidget *parent,
                                                               bool whiteboard)
    : QWidget(parent)
    , m_nHeight(height)
    , m_bWhiteboard(whiteboard)
{
    // Queued connections look an argument's type up by name at run time, so the enum has to be
    // registered to travel in them.
    qRegisterMetaType<DataSingleton::BoardStatus>("DataSingleton::BoardStatus");
    barpictures::makeFloating(this);
    setFixedSize(50, qMax(0, height));
    m_pClickGuard = new QTimer(this);
    connect(m_pClickGuard, &QTimer::timeout, this, [this] {
        // A QTimer repeats by default; stopping it here makes each guard period end once.
        m_pClickGuard->stop();
        enableAllButCurrent();
    });
    if (whiteboard) {
        m_labels.append(makeLabel(2, QString(), -1, -1, -1, tr("white board")));
        layoutLabels();
    }
}

CWhiteboardAndCoursewareSwitch::~CWhiteboardAndCoursewareSwitch() = default;

int CWhiteboardAndCoursewareSwitch::labelLimit()
{
    return s_nLabelLimit;
}

void CWhiteboardAndCoursewareSwitch::resetLabelLimit()
{
    s_nLabelLimit = -1;
}

void CWhiteboardAndCoursewareSwitch::addLabel(int kind, const QString &id, const QString &name, int page, int step,
                                              int innerIndex)
{
    // Kinds outside 0 to 2 are ignored.
    if (kind < 0 || kind > 2)
        return;
    for (DefClickableLabel *label : qAsConst(m_labels)) {
        // The whiteboard is recognised by its kind, a courseware by its id, so neither gets a
        // second label. A match is just selected: its stored page and step stay as they were and
        // no signal goes out.
        if (kind == 2 ? label->kind() == 2 : label->id() == id) {
            selectLabel(label);
            m_pCurrent = label;
            return;
        }
    }
    if (s_nLabelLimit < 0) {
        if (m_labels.isEmpty()) {
            // With no label to measure, the maximum is taken.
            s_nLabelLimit = MaximumLabels;
        } else {
            // n labels take n * (height - Overlap) + Overlap pixels. With labels 120 high, a strip
            // of 600 gives (600 - 18) / 102 = 5.7, so 5 labels fit.
            const double fits = (m_nHeight - double(Overlap)) / (m_labels.first()->height() - double(Overlap));
            s_nLabelLimit = qMin(MaximumLabels, int(std::trunc(fits)));
        }
    }
    // Only a courseware label that exists is evicted: the whiteboard label always stays.
    if (m_labels.size() >= s_nLabelLimit) {
        // The whiteboard label, if there is one, sits at index 0, which makes index 1 the oldest
        // courseware.
        const int oldest = m_bWhiteboard ? 1 : 0;
        if (oldest < m_labels.size()) {
            DefClickableLabel *evicted = m_labels.at(oldest);
            // Taken out before it is deleted, so neither the list nor m_pCurrent is left with a
            // dangling pointer.
            takeOut(evicted);
            delete evicted;
        }
    }
    DefClickableLabel *label = makeLabel(1, id, page, step, innerIndex, name);
    m_labels.append(label);
    selectLabel(label);
    m_pCurrent = label;
    layoutLabels();
}

void CWhiteboardAndCoursewareSwitch::updateLabelInfo(const QString &id, int page, int step, int innerIndex)
{
    // Changes what the next click on this label will emit; an unknown id is ignored.
    for (DefClickableLabel *label : qAsConst(m_labels)) {
        if (label->id() == id) {
            label->setPage(page);
            label->setStep(step);
            label->setInnerIndex(innerIndex);
            return;
        }
    }
}

void CWhiteboardAndCoursewareSwitch::removeStaleLabels(const QSet<QString> &idsInUse)
{
    // A copy is walked because takeOut() removes entries from m_labels during the loop.
    const QList<DefClickableLabel *> labels = m_labels;
    for (DefClickableLabel *label : labels) {
        // The whiteboard label made in the constructor has an empty id and is therefore never
        // stale.
        if (label->id().isEmpty() || idsInUse.contains(label->id()))
            continue;
        label->hide();
        takeOut(label);
        delete label;
    }
    layoutLabels();
}

void CWhiteboardAndCoursewareSwitch::enableLabels()
{
    // Ends the guard early. Left running, it would fire later and enable labels that
    // disableOtherLabels() may have disabled in the meantime.
    if (m_pClickGuard->isActive())
        m_pClickGuard->stop();
    enableAllButCurrent();
}

void CWhiteboardAndCoursewareSwitch::disableOtherLabels()
{
    // Without a current label every label would be disabled and none could be clicked.
    if (!m_pCurrent)
        return;
    for (DefClickableLabel *label : qAsConst(m_labels)) {
        if (label != m_pCurrent)
            label->setEnabled(false);
    }
}

void CWhiteboardAndCoursewareSwitch::setClassType(int classType)
{
    m_nClassType = classType;
}

void CWhiteboardAndCoursewareSwitch::setCoursewareQuestionPushing(bool pushing)
{
    m_questionPushing = pushing;
}

void CWhiteboardAndCoursewareSwitch::setTopWidget(QWidget *topWidget)
{
    m_pTopWidget = topWidget;
}

QList<DefClickableLabel *> CWhiteboardAndCoursewareSwitch::labels() const
{
    return m_labels;
}

DefClickableLabel *CWhiteboardAndCoursewareSwitch::currentLabel() const
{
    return m_pCurrent;
}

void CWhiteboardAndCoursewareSwitch::setViewGeometry(int x, int y, int, int)
{
    // The size arguments are unused; the size stays as fixed in the constructor.
    move(x, y);
}

DefClickableLabel *CWhiteboardAndCoursewareSwitch::makeLabel(int kind, const QString &id, int page, int step,
                                                             int innerIndex, const QString &name)
{
    auto *label = new DefClickableLabel(kind, id, page, step, innerIndex, name, this);
    const QString text = label->displayText();
    const int size = 11;
    label->setFontSize(size);
    const QString normal = Icons + QStringLiteral("board_label_normal_btn.png");
    const QString chosen = Icons + QStringLiteral("board_label_select_btn.png");
    // Each call draws a new picture, so no two slots share a pointer. The first slot alone gets
    // the normal ground.
    const auto other = [&] { return labelPicture(chosen, QSize(50, 120), QPoint(24, 0), text, size); };
    label->setIcons(labelPicture(normal, QSize(36, 100), QPoint(28, -4), text, size), other(), other(), other(), other(),
                    other(), nullptr);

    // Has no parent widget; the label takes it over and deletes it in dropToolTip().
    auto *tip = new CTextToolTip(nullptr);
    tip->setTextOrigin(QPoint(0, 5));
    label->setToolTip(tip);

    // Kind 2 gets no close button, so the whiteboard label cannot be closed by hand. The button is
    // a child of its label and is destroyed with it.
    if (kind == 1) {
        auto *close = new ClickableLabel(label);
        const QString cross = Icons + QStringLiteral("board_label_close_btn.png");
        close->setIcons(cross, cross, cross, QString(), QString(), QString(), QString());
        close->move(5, 0);
        close->raise();
        close->hide();
        label->setCloseButton(close);
        connect(close, &ClickableLabel::click, this, [this, label] { closeClicked(label); });
    }
    connect(label, &ClickableLabel::showtooltip, this, [this, label] { showLabelTip(label); });
    connect(label, &ClickableLabel::leaved, this, [this, label] {
        // The current label stays on top of its neighbours; any other one sinks back when the
        // mouse leaves.
        if (label != m_pCurrent)
            label->lower();
        if (label->closeButton())
            label->closeButton()->hide();
        if (label->toolTip())
            label->toolTip()->hide();
    });
    connect(label, &ClickableLabel::enter, this, [this, label] {
        // Neighbours overlap, so the label under the mouse is raised to show it whole.
        label->raise();
        showCloseButton(label);
    });
    connect(label, &ClickableLabel::click, this, [this, label] { labelClicked(label); });
    label->show();
    return label;
}

void CWhiteboardAndCoursewareSwitch::layoutLabels()
{
    if (m_labels.isEmpty())
        return;
    // Labels 120 high give a step of 102, so they start at y = 0, 102, 204 and so on, each
    // covering the last 18 pixels of the one before or being covered by it.
    const int step = m_labels.first()->height() - Overlap;
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels.at(i)->move(0, i * step);
}

void CWhiteboardAndCoursewareSwitch::selectLabel(DefClickableLabel *label)
{
    for (DefClickableLabel *other : qAsConst(m_labels)) {
        if (other != label)
            other->setSelect(false);
    }
    label->setSelect(true);
    // Raised last, so the overlap falls in favour of the selected label.
    label->raise();
}

void CWhiteboardAndCoursewareSwitch::labelClicked(DefClickableLabel *label)
{
    // A click on the current label does not emit again or restart the guard.
    if (label == m_pCurrent)
        return;
    if (turningBlocked()) {
        refuse();
        return;
    }
    // Set before the signal below, so a slot that asks currentLabel() gets the new label.
    m_pCurrent = label;
    // The other labels stay disabled until this runs out after three seconds or enableLabels() is
    // called.
    m_pClickGuard->start(ClickGuardMs);
    for (DefClickableLabel *other : qAsConst(m_labels)) {
        if (other != label)
            other->setEnabled(false);
    }
    selectLabel(label);
    // Set ahead of the signal, so the slots it reaches directly already find the mark.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(true);
    emit boardLabelClicked(DataSingleton::BoardStatus(label->kind()), label->id(), label->page(), label->step(),
                           label->name(), label->innerIndex());
}

void CWhiteboardAndCoursewareSwitch::closeClicked(DefClickableLabel *label)
{
    barpictures::reportClick("CWhiteboardAndCoursewareSwitch::slot_closeBtnClicked",
                             "CWhiteboardAndCoursewareSwitch::pCloseBtn BtnClicked ");
    // Closing the current label would turn to a neighbour, so it is held back while a question is
    // being pushed. Other labels can still be closed.
    if (label == m_pCurrent && turningBlocked())
        return;
    // The tip is a window of its own and the label is deleted later, so it is removed now instead
    // of staying on screen until then.
    label->dropToolTip();
    if (label == m_pCurrent) {
        const int at = m_labels.indexOf(label);
        DefClickableLabel *neighbour = nullptr;
        // The next label takes over, or the previous one at the end: with A, B, C, closing B leads
        // to C and closing C leads to B. The last remaining label has no neighbour, and takeOut()
        // then clears m_pCurrent.
        if (at + 1 < m_labels.size())
            neighbour = m_labels.at(at + 1);
        else if (at > 0)
            neighbour = m_labels.at(at - 1);
        // Done as a full click, with guard and signal, while the closing label is still in the
        // list. m_pCurrent has moved on afterwards, so takeOut() leaves it alone.
        if (neighbour)
            labelClicked(neighbour);
    }
    takeOut(label);
    // The close button's click is still running inside the label: delete it afterwards.
    label->hide();
    label->deleteLater();
    layoutLabels();
}

void CWhiteboardAndCoursewareSwitch::takeOut(DefClickableLabel *label)
{
    m_labels.removeOne(label);
    if (m_pCurrent == label)
        m_pCurrent = nullptr;
}

void CWhiteboardAndCoursewareSwitch::showCloseButton(DefClickableLabel *label)
{
    if (!label->closeButton())
        return;
    // In class type 2 the last remaining label cannot be closed.
    if (m_labels.size() == 1 && m_nClassType == 2)
        return;
    label->closeButton()->show();
    label->closeButton()->raise();
}

void CWhiteboardAndCoursewareSwitch::showLabelTip(DefClickableLabel *label)
{
    showCloseButton(label);
    // Display text shorter than 6 characters gets no tip. "report.pdf" is displayed as "report",
    // which is 6 long, so the tip appears and shows the full name.
    if (label->displayText().size() < 6 || !label->toolTip())
        return;
    const int textWidth = QFontMetrics(QFont(totalcommon::getDefaultFontFamily())).horizontalAdvance(label->name());
    QPixmap *ground = kxutil::NinePatch(QStringLiteral(":/res/tooltips2.png"), 10, 10, textWidth + 15, 35);
    CTextToolTip *tip = label->toolTip();
    // NinePatch may give null, in which case an empty pixmap stands in. The picture belongs to
    // this method and is deleted once the tip has been given its copy.
    tip->showTip(label->name(), ground ? *ground : QPixmap(), 2);
    delete ground;
    const QPoint mouse = QCursor::pos();
    // Centred on the mouse and 20 pixels below it.
    tip->move(mouse.x() - tip->width() / 2, mouse.y() + 20);
    tip->raise();
}

bool CWhiteboardAndCoursewareSwitch::turningBlocked() const
{
    return m_questionPushing;
}

void CWhiteboardAndCoursewareSwitch::refuse()
{
    // Other class types drop the refused click without a message.
    if (m_nClassType != 3)
        return;
    QWidget *top = m_pTopWidget ? m_pTopWidget : window();
    auto *tip = new KXConfirmDialog(top, tr("Tips"), tr("You can't turn the page until the interactive question is finished"),
                                    KXConfirmDialog::OkButton, true, tr("got it"), KXConfirmDialog::tr("cancel"), true,
                                    nullptr);
    tip->show(false);
    // The tip's bottom-right corner meets that of the top widget, in screen coordinates: with the
    // corner at (1000, 700), a tip of 300 by 200 goes to (700, 500).
    const QPoint corner = top->mapToGlobal(QPoint(top->width(), top->height()));
    tip->move(corner.x() - tip->width(), corner.y() - tip->height());
}

void CWhiteboardAndCoursewareSwitch::enableAllButCurrent()
{
    for (DefClickableLabel *label : qAsConst(m_labels)) {
        if (label != m_pCurrent)
            label->setEnabled(true);
    }
}
