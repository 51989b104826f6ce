using KorvaEngine;

// On a pin set's variant-table prefab: entry n - 1 is the model variant of pin number n.
public class PinVariantTable : MonoBehaviour
{
    public int[] variants = new int[10];
}
