#ifndef ORDERADDRESS_H
#define ORDERADDRESS_H

#include <QString>

#include <functional>

// The order page's address from the product settings that read gives by
// name: with a non-empty AID, RegnowURL with every "%s" replaced by the AID,
// and no falling back to Order; otherwise Order. Only the settings the rule
// needs are read, AID first.
QString orderAddress(const std::function<QString(const QString &name)> &read);

#endif // ORDERADDRESS_H
