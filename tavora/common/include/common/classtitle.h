// The picture with the class's name in the main window's title band.
#pragma once

#include <corekit/imoduleview.h>

#include <QString>
#include <QWidget>

class QPixmap;

// Takes its picture's size; the name is drawn as plain text, centred across the picture.
class ClassTitle : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit ClassTitle(const QString &title, QWidget *parent = nullptr);
    ~ClassTitle() override;

    void setTitle(const QString &title);
    QString title() const { return m_strTitle; }
    // Moves the title to (x, y); the size stays its picture's.
    void setViewGeometry(int x, int y, int width, int height) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_strTitle;
    QPixmap *m_pPicture = nullptr; // owned
};
