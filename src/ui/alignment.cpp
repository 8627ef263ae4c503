/*
 * Computes where an aligned block starts along one axis, for placing text in labels and the
 * hyperlink box; both overloads use the same formula.
 */
#include "ui/alignment.h"

namespace ui {

int aligned_offset(int available, int used, toolkit::HorizontalAlign align)
{
    switch (align) {
    case toolkit::HorizontalAlign::left:
        return 0;
    case toolkit::HorizontalAlign::center:
        // Example: 100 pixels of room and 33 used gives 67 / 2 = 33; 5 room and 10 used gives -5 /
        // 2 = -2.
        return (available - used) / 2;
    case toolkit::HorizontalAlign::right:
        return available - used;
    }
    return 0;
}

int aligned_offset(int available, int used, toolkit::VerticalAlign align)
{
    switch (align) {
    case toolkit::VerticalAlign::top:
        return 0;
    case toolkit::VerticalAlign::center:
        return (available - used) / 2;
    case toolkit::VerticalAlign::bottom:
        return available - used;
    }
    return 0;
}

} // namespace ui
