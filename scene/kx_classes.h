#pragma once
// The library's own containers: the object list and the wide-string lists.
#include "kx_object_list.h"
#include "kx_wide_strings.h"
