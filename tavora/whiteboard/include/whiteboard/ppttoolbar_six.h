// The previous/next bar of the six-seat class, with a page entry between the buttons.
#pragma once

#include <whiteboard/cbasepptoolbar.h>

class CLineEidt;
class QLabel;

// 200 x 30. The entry takes digits only and follows the page-entry rule as it is typed; Return
// turns to the typed page (nothing when the entry is empty).
class PPTToolBar_Six : public CBasePPTToolBar
{
    Q_OBJECT

public:
    explicit PPTToolBar_Six(QWidget *parent = nullptr);
    ~PPTToolBar_Six() override;

    // The count "/ n" with the next button moved to its right.
    void setMaxPage(int n);
    // The entry shows the page; with repaintNow the bar repaints at once.
    void setPage(int page, bool repaintNow = false);
    void setPreEnabled(bool enabled);
    void setNextEnabled(bool enabled);
    // Both buttons, the entry and the count.
    void setAllDisabled(bool disabled);

protected:
    void initializeItems() override;

private:
    void placeCount();

    CLineEidt *m_pPageEdit = nullptr;
    int m_nMaxPage = 0;
    QLabel *m_pCountLabel = nullptr;
};
