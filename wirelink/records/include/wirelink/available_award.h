// One special award the server offers for the class: an element of the award list, and the award handed out.
#pragma once

#include <QString>

// A plain element record: no base, no virtual operation.
struct available_award
{
    // The award's kind on the wire: 0 other, 1 virtual commodity, 2 real commodity, 3 extra time.
    int type = 1;
    QString commodity_id; // the server's id of the commodity
    QString src_url;      // the award's picture
    QString award_name;   // its display name
    bool has_been_sent = false;
};
