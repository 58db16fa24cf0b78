// The class-mode dialog: two picture buttons and a confirm button.
#include "cclassmodeselectdialog.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>

#include <QPainter>

namespace {

constexpr int ItemWidth = 154;
constexpr int ItemHeight = 92;
constexpr int ItemTop = 120;

ButtonIcon *confirmIcon(const QString &image, const QString &text)
{
    return ButtonIcon::makeIcon(image, 144, 45, QPoint(0, 0), text, QPoint(0, 0), 11, 144, 41,
                                QColor(207, 98, 0, 255), true, false);
}

} // namespace

// The order of the steps matters: the fixed size comes first because positions are computed from
// it, and both mode buttons and their list entries must exist before the first selectClassMode,
// which draws from that list.
CClassModeSelectDialog::CClassModeSelectDialog(QWidget *parent)
    : PopupDialog(false, true, nullptr, parent)
{
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(413, 338);
    m_background = QPixmap(QStringLiteral(":/res/reward/reward_back_ground.png"));
    setTitle(tr("select class mode please"));

    m_pConfirmBtn = new ClickableLabel(this, false);
    const QString confirm = tr("confirm");
    m_pConfirmBtn->setIcons(confirmIcon(QStringLiteral(":/res/popup/big_yellow_btn_normal.png"), confirm),
                            confirmIcon(QStringLiteral(":/res/popup/big_yellow_btn_hover.png"), confirm),
                            confirmIcon(QStringLiteral(":/res/popup/big_yellow_btn_pressed.png"), confirm),
                            nullptr, nullptr, nullptr, nullptr);
    // Centred across the dialog, with its top at 338 - 80 = 258. The icons are set first, so that
    // the width read here is the label's width with them.
    m_pConfirmBtn->move((width() - m_pConfirmBtn->width()) / 2, height() - 80);

    m_pWindowRecordingBtn = new ClickableLabel(this, false);
    m_pFullRecordingBtn = new ClickableLabel(this, false);

    connect(m_pConfirmBtn, &ClickableLabel::click, this, &CClassModeSelectDialog::slot_confirmClicked);
    connect(m_pWindowRecordingBtn, &ClickableLabel::click, this,
            &CClassModeSelectDialog::slot_windowRecordingClicked);
    connect(m_pFullRecordingBtn, &ClickableLabel::click, this, &CClassModeSelectDialog::slot_fullRecordingClicked);

    // The order of the entries is the order on screen, from left to right. Another mode needs an
    // entry here and a click handler of its own; drawItems spreads however many there are.
    m_modeItems.append({GlobalEnum::RecordingWindow, m_pWindowRecordingBtn,
                        QStringLiteral(":/res/popup/window_recording_selected.png"),
                        QStringLiteral(":/res/popup/window_recording_unselected.png"), tr("ppt screen")});
    m_modeItems.append({GlobalEnum::RecordingFull, m_pFullRecordingBtn,
                        QStringLiteral(":/res/popup/full_recording_selected.png"),
                        QStringLiteral(":/res/popup/full_recording_unselected.png"), tr("full screen")});
    // m_classMode still holds RecordingNotChosen, so this call passes the equality check and draws
    // the buttons for the first time.
    selectClassMode(GlobalEnum::RecordingWindow);
}

CClassModeSelectDialog::~CClassModeSelectDialog() = default;

// Choosing the mode that is already selected returns early and redraws nothing. Otherwise the new
// mode is stored before drawItems runs, since drawItems compares each entry with m_classMode.
void CClassModeSelectDialog::selectClassMode(GlobalEnum::ClassRecordingMode mode)
{
    if (mode == m_classMode)
        return;
    m_classMode = mode;
    drawItems();
    update();
}

void CClassModeSelectDialog::drawItems()
{
    const int count = m_modeItems.size();
    // Splits the free width into one gap before, between and after the items, with 10 pixels held
    // back. For two items: (413 - 308 - 10) / 3 = 31.67, cut to 31, which puts the buttons at x 31
    // and 2 * 31 + 154 = 216.
    const int gap = int(double(width() - count * ItemWidth - 10) / (count + 1));
    for (int i = 0; i < count; ++i) {
        const ClassModeItem &item = m_modeItems.at(i);
        item.button->move((i + 1) * gap + i * ItemWidth, ItemTop);
        if (item.mode == m_classMode) {
            // The selected item shows its picture alone, so the plain path overload is enough and
            // no caption is drawn.
            item.button->setIcons(item.selectedImage, QString(), QString(), QString(), QString(), QString(),
                                  QString());
            continue;
        }
        // An unselected item gets a composed icon: the picture first, then the white caption over
        // the same 154 x 92 area. paint() comes after both are set, and the finished icon is then
        // handed to the button.
        auto *icon = new ButtonIcon(ItemWidth, ItemHeight);
        icon->setIcon(item.unselectedImage, QPoint(0, 0));
        icon->setText(item.text, QPoint(0, 0), 12, ItemWidth, ItemHeight, QColor(QStringLiteral("#FFFFFF")), true,
                      false);
        icon->paint();
        item.button->setIcons(icon, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

void CClassModeSelectDialog::slot_confirmClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CClassModeSelectDialog::slot_confirmClicked"),
                                           QStringLiteral("CClassModeSelectDialog::m_pConfirmBtn BtnClicked ")});
    // Set before close(), so that whatever reads the result on closing already finds Ok. The mode
    // is announced last, when the dialog has been closed.
    m_execResult = Ok;
    close();
    emit broadClassMode(m_classMode);
}

void CClassModeSelectDialog::slot_windowRecordingClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("CClassModeSelectDialog::slot_windowRecordingClicked"),
         QStringLiteral("CClassModeSelectDialog::m_pWindowRecordingBtn BtnClicked ")});
    // Only moves the selection; nothing is reported to the outside until the confirm button is
    // clicked.
    selectClassMode(GlobalEnum::RecordingWindow);
}

void CClassModeSelectDialog::slot_fullRecordingClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("CClassModeSelectDialog::slot_fullRecordingClicked"),
         QStringLiteral("CClassModeSelectDialog::m_pFullRecordingBtn BtnClicked ")});
    selectClassMode(GlobalEnum::RecordingFull);
}

void CClassModeSelectDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // Drawn at the picture's own size from the top left corner, without scaling to the dialog.
    painter.drawPixmap(0, 0, m_background);
    if (m_title.isEmpty())
        return;
    painter.setPen(Qt::white);
    painter.setFont(m_titleFont);
    // The big popup's title margin.
    const int x = (width() - 20 - painter.fontMetrics().horizontalAdvance(m_title)) / 2;
    // The y given to this drawText is the text's baseline, so the letters stand above 60. For a
    // title 193 pixels wide, x is (413 - 20 - 193) / 2 = 100.
    painter.drawText(x, 60, m_title);
}
