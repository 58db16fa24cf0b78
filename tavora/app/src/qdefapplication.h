// The main program's application object.
#pragma once

#include <QApplication>

// Passes every event on unchanged. The two signals belong to another platform's start from a
// web page and to its activation; nothing emits them here.
class QDefApplication : public QApplication
{
    Q_OBJECT

public:
    // argc must outlive the object, as for every QApplication.
    QDefApplication(int &argc, char **argv);

    bool event(QEvent *event) override;

signals:
    void awakeAppFromWebUrlOnMacOs(QString strUrl);
    void applicationActive();
};
