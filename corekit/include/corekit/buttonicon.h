// A pixmap that paints itself from a background, an icon, a caption, an underline and a frame.
#pragma once

#include <corekit/corekit_global.h>

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <optional>

class QFont;
class QPainter;

// A plain value: it has no signals and paints only in paint() and the two underline setters.
// Every position and size is given by the owner; the icon lays out nothing itself.
class COREKIT_EXPORT ButtonIcon : public QPixmap
{
public:
    ButtonIcon();
    ButtonIcon(int width, int height);
    ButtonIcon(const ButtonIcon &other);
    ButtonIcon &operator=(const ButtonIcon &other);
    ~ButtonIcon() override;

    // A new icon of the size with the picture and the caption painted; the caller owns it.
    static ButtonIcon *makeIcon(const QPixmap &icon, int width, int height, QPoint iconPos, QString text,
                                QPoint textPos, int fontSize, int textWidth, int textHeight, QColor color,
                                bool fixedBox, bool elide);
    // The same with the picture loaded once from the path.
    static ButtonIcon *makeIcon(QString iconPath, int width, int height, QPoint iconPos, QString text,
                                QPoint textPos, int fontSize, int textWidth, int textHeight, QColor color,
                                bool fixedBox, bool elide);

    // The icon image by path (read anew on every paint); the picture is kept but unused.
    void setIcon(QString path, QPoint pos);
    void setIcon(QPixmap icon, QPoint pos);
    void setBackground(QString path, QPoint pos);
    void setBackgroundColor(QColor color);
    void setTextColor(QColor color);
    // On the 0 to 99 scale of QFont.
    void setFontWeight(int weight);
    // Qt::Alignment flags, used for a text in a fixed box.
    void setTextAlignment(int alignment);
    void setText(QString text, QPoint pos, int fontSize, int width, int height, QColor color, bool fixedBox,
                 bool elide);
    void setTextAlignVertical(bool vertical, int maxChars, int charHeight);
    void setBoundary(QColor color);
    // Creates the underline on first use, makes it visible and paints.
    void setUnderLine(QPoint pos, int width, int height, QColor color);
    void setUnderLineVisible(bool visible);

    void paint();
    QString getText() const;

    // The default font family at the point size and weight, not italic.
    static QFont getFont(int size, int weight);

private:
    struct UnderLine
    {
        QPoint pos;
        int height = 0;
        int width = 0;
        QColor color;
    };

    void paintText(QPainter &painter);

    QString m_iconPath;
    QPixmap m_icon;
    QPoint m_iconPos;
    QString m_backgroundPath;
    QPoint m_backgroundPos;
    QString m_text;
    QPoint m_textPos;
    int m_fontSize = 0;
    int m_textHeight = 0;
    int m_textWidth = 0;
    QColor m_textColor;
    QColor m_backgroundColor; // invalid: no fill
    bool m_fixedBox = false;
    bool m_elide = false;
    bool m_vertical = false;
    int m_maxChars = 0;
    int m_charHeight = 0;
    int m_textAlignment;
    std::optional<UnderLine> m_underLine;
    bool m_underLineVisible = false;
    int m_fontWeight = 50;
    std::optional<QColor> m_boundary;
};
