#ifndef SETTINGSCHECK_H
#define SETTINGSCHECK_H

class CheckReport;
class Product;

// Each text the window shows or uses must be there and non-empty. The three
// settings behind the order address are the address check's.
class SettingsCheck
{
public:
    static void run(const Product &product, CheckReport &report);
};

#endif // SETTINGSCHECK_H
