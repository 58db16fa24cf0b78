// The standard image button: a label showing one pixmap per mouse state, selection and enabled state.
#pragma once

#include <corekit/corekit_global.h>

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QString>

class QPixmap;
class ButtonIcon;

// Owns its seven pixmaps: a pixmap is deleted when another pointer replaces it and when the
// label is destroyed, so each one handed over must be allocated for this label alone. The
// text, colour and underline operations work on painted icons (ButtonIcon) only.
class COREKIT_EXPORT ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    enum IconType {
        NormalIcon = 0,
        HoverIcon = 1,
        PressedIcon = 2,
        SelectedIcon = 3,
        SelectedHoverIcon = 4,
        SelectedPressedIcon = 5,
    };

    // Image paths of the six numbered states, in IconType order.
    struct IconPaths
    {
        QString normal;
        QString hover;
        QString pressed;
        QString selected;
        QString selectedHover;
        QString selectedPressed;
    };

    // The icon's position inside the painted pixmap and the pixmap's size.
    struct IconInfo
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // A caption: text, its box's position, point size, box width and height, colour.
    struct TextInfo
    {
        QString text;
        QPoint pos;
        int fontSize = 0;
        int width = 0;
        int height = 0;
        QColor color;
    };

    explicit ClickableLabel(QWidget *parent = nullptr, bool selectMode = false);
    ~ClickableLabel() override;

    // Normal, hover, pressed, selected, selected hover, selected pressed, disabled. A non-empty
    // path becomes a new pixmap (empty when it does not load), an empty one no pixmap.
    void setIcons(QString normal, QString hover, QString pressed, QString selected, QString selectedHover,
                  QString selectedPressed, QString disabled);
    // Takes the pointers; a stored pixmap that is replaced by another pointer is deleted. A
    // non-null normal pixmap is shown at once and gives the label its size.
    void setIcons(QPixmap *normal, QPixmap *hover, QPixmap *pressed, QPixmap *selected, QPixmap *selectedHover,
                  QPixmap *selectedPressed, QPixmap *disabled);
    // Replaces one numbered state's pixmap; nothing is shown anew.
    void changeIcon(IconType type, QPixmap *pixmap);
    QPixmap *getIcon(IconType type) const;
    // Six painted icons in one call (the background only for the selected states).
    void setTextIconsAndBackGround(const IconPaths &paths, const IconInfo &icon, const TextInfo &text,
                                   QString background, QPoint *backgroundPos, Qt::Alignment alignment);

    // Caption and decoration of the painted icon of a state; a type outside 0 to 5 addresses
    // the normal pixmap (setTextColor and setBackgroundColor ignore it).
    void setText(const TextInfo &text, IconType type, bool fixedBox, Qt::AlignmentFlag alignment);
    void setTextColor(IconType type, QColor color);
    void setBackgroundColor(IconType type, QColor color);
    void setUnderLine(IconType type, QPoint pos, int width, int height, QColor color);
    void setUnderLineVisible(IconType type, bool visible);
    QString getNormalText() const;
    // The label's own text, always shown as plain text.
    void setText(const QString &text);

    // Turns select mode on for good and shows the rest state of the chosen set.
    void setSelect(bool selected);
    bool getSelect() const;
    void setClickable(bool clickable);
    // The label's own enabling: follows the disabled pixmap. Enabling through QWidget (or a
    // parent) leaves the pixmap alone.
    void setEnabled(bool enabled);
    void setDisabled(bool disabled);
    void setBtnID(QString id);
    QString getBtnID() const;

    using QLabel::update;
    // Shows the (unselected) normal pixmap again, to pick up a repainted icon.
    void update();

signals:
    void click();
    void hovering();
    void enter();
    void leaved();
    void showtooltip();
    void pressed();
    void released();
    void mouseMove(QPoint globalPos);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    enum State { Rest, Hover, Pressed };

    void showState(State state);
    QPixmap **slot(int index);
    void replace(QPixmap **slot, QPixmap *pixmap);
    ButtonIcon *paintedIcon(int type, bool normalWhenOutOfRange) const;

    // Normal, hover, pressed, selected, selected hover, selected pressed, disabled.
    QPixmap *m_pIcons[7] = {};
    QString m_btnID;
    bool m_selectMode;
    bool m_selected = false;
    bool m_disabled = false;
    bool m_clickable = true;
};
