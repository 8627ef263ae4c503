/*
 * Packs the --scale option with XINGLAN_SCALE and GDK_SCALE in precedence order; an unset variable
 * becomes an empty value, which counts as unset.
 */
#include "app/scale_request.h"

#include <cstdlib>

namespace app {

toolkit::ScaleRequest scale_request(std::optional<int> option)
{
    toolkit::ScaleRequest request{option, {}};
    for (const char* name : {"XINGLAN_SCALE", "GDK_SCALE"}) {
        const char* value = std::getenv(name);
        request.variables.push_back({name, value ? value : ""});
    }
    return request;
}

} // namespace app
