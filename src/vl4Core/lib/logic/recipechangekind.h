#pragma once

class RecipeChange;
class RecipeChangeTo;

// What a recipe change option does to a line's money: a "change" option is priced once per unit
// of the item, and a free-to-remove option costs nothing when it is taken away.
struct RecipeChangeKind
{
    bool isChange = false;
    bool isSubFree = false;

    static RecipeChangeKind from(const RecipeChange &change, const RecipeChangeTo &option);
};
