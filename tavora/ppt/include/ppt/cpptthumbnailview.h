// The teacher's strip of page thumbnails beside the courseware.
#pragma once

#include <common/ccscrollbarwidget.h>
#include <corekit/imoduleview.h>

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

class CanPublishFlagBtn;
class FileDownloaderCtrl;
class QLabel;

// One thumbnail a page of the current courseware, built when the strip is shown for a courseware
// it has not shown yet. Pictures are fetched while painting, only for thumbnails on screen and
// once a page; a page's picture is fetched again when its marks change (the marks are painted
// into the picture). For interactive courseware the strip also marks the pages with a question,
// those published, and sums them up above the thumbnails. A click asks for that page.
class CPptThumbnailView : public CCscrollBarWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    // orientation: 1 horizontal, 2 vertical.
    CPptThumbnailView(const QString &image, int borderWidth, int borderHeight, int width, int height, int orientation,
                      QWidget *parent = nullptr);
    ~CPptThumbnailView() override;

    void setCurrentPage(int page);
    void setPageCount(int count);
    void setCurrentCoursewareId(const QString &id);
    void setCoursewareRoot(const QString &root);
    void setInterActivePPt(bool interactive);
    // Page number to the question type of the page's first question.
    void setQuestionPages(const QMap<int, QString> &pages);
    void setPublishedPages(const QVector<int> &pages);
    bool isCollapsed() const;

    // Collapsed: a 10-pixel strip that shows nothing; expanded: 122 pixels of thumbnails.
    void setCollapsed(bool collapsed);
    // The thumbnails button: showing builds the items when needed and brings the current page
    // into view.
    void setViewShow(bool show);
    void updatePptThumnail();
    // Moves the current-page mark.
    void updatePageNum(int page);
    // Scrolls so that the page is in view.
    void setSelectPageShow(int page);

    // The height is the strip's; the width follows the collapsed state.
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sig_changePptNum(int nPage);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slot_pictureArrived(QVariant oSign, QByteArray oDownloadData);

private:
    void slot_pptBtnClicked(CanPublishFlagBtn *button);
    void addPageItem(const QString &key, QWidget *item, bool fit);
    void clearPageItems();
    void buildPublishHeader();
    void requestPicture(int page);
    CanPublishFlagBtn *pageButton(int page) const;
    QString publishedText() const;
    void paintMarks(QPixmap *picture, int page, CanPublishFlagBtn *button) const;

    FileDownloaderCtrl *m_pDownloader = nullptr;
    bool m_bCollapsed = false;
    QSet<int> m_pendingPages;
    QString m_strCoursewareRoot;
    QString m_strCoursewareId;
    QString m_strBuiltCoursewareId;
    int m_nCurrentPage = 0;
    int m_nPageCount = 0;
    bool m_bIsInterActivePPt = false;
    QMap<int, QString> m_questionPages;
    QVector<int> m_publishedPages;
    QWidget *m_pHeaderWidget = nullptr;
    QLabel *m_pPublishedLabel = nullptr;
    QLabel *m_pCanPublishLabel = nullptr;
};
