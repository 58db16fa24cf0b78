// One tile of the courseware list.
#include "cmediaclickable.h"

#include <QPixmap>

CMediaClickable::CMediaClickable(QWidget *parent)
    : ClickableLabel(parent, false)
{
}

CMediaClickable::~CMediaClickable()
{
    delete m_pThumbnail;
}

void CMediaClickable::setThumbnail(QPixmap *thumbnail)
{
    if (!thumbnail)
        return;
    // copy() detaches: the caller may go on painting on its own pixmap.
    QPixmap *copy = new QPixmap(thumbnail->copy());
    delete m_pThumbnail;
    m_pThumbnail = copy;
}

QPixmap *CMediaClickable::thumbnail() const
{
    return m_pThumbnail;
}

void CMediaClickable::setDisplayName(const QString &name)
{
    m_strDisplayName = name;
}

QString CMediaClickable::displayName() const
{
    return m_strDisplayName;
}

void CMediaClickable::setMediaUrl(const QString &url)
{
    m_strMediaUrl = url;
}

QString CMediaClickable::mediaUrl() const
{
    return m_strMediaUrl;
}
