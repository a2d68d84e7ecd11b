#ifndef CONTRASTCHECK_H
#define CONTRASTCHECK_H

class CheckReport;
class Product;

// Every text of the window against the pixels the window draws under it, in
// each state: a text below the contrast readers need (4.5:1, 3:1 for large
// text) is hard to read, for many not at all.
class ContrastCheck
{
public:
    static void run(const Product &product, CheckReport &report);
};

#endif // CONTRASTCHECK_H
