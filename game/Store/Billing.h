#pragma once

// The billing vocabulary lives with the framework; the store's readers include it from here.
#include "framework/BillingLib/Billing.h"
