#pragma once
// The coin shop (dialog kind Shop) and, derived from it, the diamond shop (ShopDiamond). Each
// offers real-money products through the purchase component, the diamond-to-coin exchange
// offers, and a way to the other shop. While it exists it listens for completed purchases,
// and says "Pembelian berhasil" when one lands; the purchase component has credited it.

#include "engine/ui/Text.h"
#include "game/localization/CodeText.h"
#include "game/store/IAPItem.h"
#include "game/ui/Dialog.h"

#include <string_view>
#include <vector>

namespace game {

class Purchaser;

class ShopDialog : public Dialog {
public:
    static constexpr CodeText coinAmount{"shop_amount_coins", "{0} koin"};
    static constexpr CodeText diamondAmount{"shop_amount_diamonds", "{0} diamond"};
    static constexpr CodeText purchased{"shop_purchased", "Pembelian berhasil"};
    static constexpr CodeText tooFewDiamonds{"shop_too_few_diamonds", "Diamond tidak cukup"};

    // Label i shows the amount of product i, e.g. "100 koin".
    std::vector<engine::Ref<engine::Text>> hintTexts;
    // The price labels, written in content; no code changes them.
    std::vector<engine::Ref<engine::Text>> priceTexts;

    void Start() override;

    void OnBuyProduct(int index);
    void OnChangeCoin(int index);
    void OpenShopDiamond();
    void OpenShopCoin();
    virtual void OnItemPurchased(const IAPItem& item, int index);

protected:
    // The products the hint labels describe, and how an amount of them reads.
    virtual const std::vector<IAPItem>& HintProducts(const Purchaser& purchaser) const;
    virtual const CodeText& Amount() const { return coinAmount; }

private:
    void WriteHints(const Purchaser& purchaser);
    engine::Connection itemPurchased;
};

class ShopDiamondDialog : public ShopDialog {
public:
    void OnBuyDiamondProduct(int index);

protected:
    const std::vector<IAPItem>& HintProducts(const Purchaser& purchaser) const override;
    const CodeText& Amount() const override { return diamondAmount; }
};

} // namespace game
