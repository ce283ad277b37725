// The distributor's home page: written into the immunity page, and opened
// from the window's link labels.
#pragma once

#define DISTRIBUTOR_HOST "xyr.test"
#define DISTRIBUTOR_URL "http://" DISTRIBUTOR_HOST "/"
