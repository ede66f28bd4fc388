#pragma once
// What the purchase service calls back, always on the main thread and never from inside the
// call that caused it (a purchase started in a frame answers in a later one).

#include "services/iap/StoreTypes.h"

#include <memory>
#include <string>

namespace services::iap {

class StoreController;
class ExtensionProvider;

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(std::shared_ptr<StoreController> controller,
                               std::shared_ptr<ExtensionProvider> extensions) = 0;
    // The service calls this form.
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason,
                                    const std::string& message) = 0;
    // Once per delivered purchase: a new one, one still unconfirmed from an earlier run, or
    // one restored.
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

} // namespace services::iap
