// One class notice: published, deleted or queried.
#pragma once

#include <wirelink/context.h>

#include <QString>

// Both texts are empty for a deletion and for the answers to publishing and deleting.
struct notification_struct : public Context
{
    QString notice_content;
    QString notice_link;
};
