using System;
using KorvaEngine;

// One way of showing a product's amounts, made for texts of up to `key` characters: the plain
// amount (first object) or the amount with the struck-through normal amount (second object).
[Serializable]
public class ShopAmountLayout
{
    public GameObject firstObject;
    public GameObject secondObject;
    public UILabel amountLabel;
    public UILabel secondAmountLabel;
    public UILabel amountLabelCopy;
    // The strike line over the second amount, stretched to its printed width.
    public Transform stretchTransform;
    public int key;
}
