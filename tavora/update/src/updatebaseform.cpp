/*
 * Gives the update windows their common look and their first place on the screen. The constructor
 * chooses the wording by smart and hands the close button and the parent on to PopupDialog.
 * NeedUpdatForm and OnUpdatingForm build their contents with makeLabel and makeButton, then
 * resize, move or reparent what they get. A form without a parent is centred in setVisible, just
 * before the popup's own showing runs.
 */
#include "updatebaseform.h"

#include "updatestyle.h"

#include <corekit/clickablelabel.h>
#include <corekit/totalcommon.h>

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

constexpr int ButtonWidth = 146;
constexpr int ButtonHeight = 46;
constexpr int CaptionHeight = 42; // the face above the button's lip
constexpr int CaptionPoints = 12;

} // namespace

UpdateBaseForm::UpdateBaseForm(bool smart, bool hasCloseButton, QWidget *parent, bool deleteOnClose)
    : PopupDialog(hasCloseButton, true, nullptr, parent, false)
    , m_bSmart(smart)
    , m_normalFont(totalcommon::getDefaultFontFamily(), 12)
    , m_textFont(totalcommon::getDefaultFontFamily(), 12)
    , m_headlineFont(totalcommon::getDefaultFontFamily(), 16, 60)
{
    setTitle(smart ? tr("software update") : tr("software download"));
    setWindowTitle(m_title);
    setModel();
    // close() then also destroys the form, so a pointer kept to it has to be a QPointer or be
    // cleared.
    if (deleteOnClose)
        setAttribute(Qt::WA_DeleteOnClose);
}

UpdateBaseForm::~UpdateBaseForm() = default;

void UpdateBaseForm::setVisible(bool visible)
{
    if (visible) {
        // Set here and not in the constructor, where metaObject() would still name the base class.
        setWindowRole(QString::fromLatin1(metaObject()->className()));
        // A popup places itself on its parent's screen; one without a parent (the offer at start,
        // before the main window) would stay in the screen's corner. Only its first showing
        // places it: a form shown again stays where the user put it.
        if (!m_pParent && !m_placedOnScreen && !isVisible()) {
            // screenAt gives null when the pointer lies on no screen; the primary screen then
            // serves.
            const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
            if (!screen)
                screen = QGuiApplication::primaryScreen();
            if (screen) {
                const QRect area = screen->availableGeometry();
                // The area's own origin counts on a second screen: an area at x = 1920, 1280 wide,
                // puts a form 800 wide at 1920 + 240 = 2160.
                move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
            }
            m_placedOnScreen = true;
        }
    }
    PopupDialog::setVisible(visible);
}

ClickableLabel *UpdateBaseForm::makeButton(const QString &caption, ButtonColour colour)
{
    // The colour picks a file prefix, and the state completes it, as in big_blue_btn_hover.png.
    const bool yellow = colour == ButtonColour::Yellow;
    const QString set = yellow ? QStringLiteral(":/res/popup/big_yellow_btn_") : QStringLiteral(":/res/popup/big_blue_btn_");
    ClickableLabel::IconPaths paths;
    paths.normal = set + QStringLiteral("normal.png");
    paths.hover = set + QStringLiteral("hover.png");
    paths.pressed = set + QStringLiteral("pressed.png");
    const ClickableLabel::TextInfo text{caption, QPoint(0, 0), CaptionPoints, ButtonWidth, CaptionHeight,
                                        yellow ? updatestyle::YellowButtonText : updatestyle::TextColour};
    auto *button = new ClickableLabel(this, false);
    button->setTextIconsAndBackGround(paths, {0, 0, ButtonWidth, ButtonHeight}, text, QString(), nullptr,
                                      Qt::AlignHCenter);
    return button;
}

QLabel *UpdateBaseForm::makeLabel(const QString &text, QPoint at, int width, const QFont &font, const QColor &colour,
                                  Qt::Alignment alignment)
{
    auto *label = new QLabel(this);
    // Keeps a text that looks like markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setPalette(totalcommon::getPalette(colour));
    label->setAlignment(alignment);
    label->move(at);
    // One line of the font; wrapped texts set their own height.
    label->setFixedSize(width, QFontMetrics(font).height());
    return label;
}
