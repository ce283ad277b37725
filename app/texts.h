// The distributor's home page: opened from the link labels, shown as a
// tooltip and written into the immunity page.
#pragma once

#define DISTRIBUTOR_HOST "www.xyr-soft.example"
#define DISTRIBUTOR_URL "http://" DISTRIBUTOR_HOST "/"
