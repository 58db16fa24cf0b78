// One numbered button of the interactive courseware's question row.
#pragma once

#include <corekit/clickablelabel.h>

// Its click sends its question number (1-based once set, 0 before).
class CInterPPtIndexBtn : public ClickableLabel
{
    Q_OBJECT

public:
    explicit CInterPPtIndexBtn(QWidget *parent = nullptr);

    void setIndex(int index);
    int index() const;

signals:
    void sig_clickSendIndex(int index);

private:
    int m_nIndex = 0;
};
