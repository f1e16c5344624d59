// ImageList1: the pictures of the grammar dictionary tree, by image index
// (0 category, 1 constant or variable, 2 routine, 3 basic type, 4 class
// type or keyword).
#pragma once

#include <QIcon>
#include <vector>

namespace wb {

// The five pictures, drawn once.
std::vector<QIcon> GrammarImages();

}  // namespace wb
