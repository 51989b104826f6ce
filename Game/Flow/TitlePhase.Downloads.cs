using System;
using KorvaEngine;

// Steps 1 to 3: the table download the version reply started, the asset bundles of the bundle
// table, and every data table loaded from the cache in an order in which a table may rely on the
// ones before it.
public partial class TitlePhase
{
    // The purchase manager's fixed text.
    public const string PurchaseFixedText = "KorvaBowling";

    void UpdateTableDownload()
    {
        if (!versionChecked)
            return;
        TableDownloader tables = TableDownloader.GetInstance();
        if (!tables.IsDownloading())
        {
            NextStep();
            return;
        }
        if (titleScreen != null)
            titleScreen.ShowTableProgress((int)((double)tables.GetProgress() * 100.0));
    }

    void StartBundleDownload()
    {
        BundleDownloader.GetInstance().Prepare();
    }

    void UpdateBundleDownload()
    {
        BundleDownloader bundles = BundleDownloader.GetInstance();
        if (bundles.IsComplete())
        {
            NextStep();
            return;
        }
        if (titleScreen != null)
            titleScreen.ShowBundleProgress((float)((double)bundles.GetProgress() * 100.0));
    }

    // A loader that meets a table it cannot use reports it and keeps what it read; one that
    // throws takes the retry path instead of leaving the title with no step.
    void LoadAllTables()
    {
        try
        {
            GameTables.LoadAll();
            PurchaseManager.GetInstance().PrepareProducts(PurchaseFixedText, ShopInfoManager.GetInstance().GetStoreProductIds());
            // The pin sets' variant tables come with the pin-set bundle, not the table set.
            PinModelCache.GetInstance().LoadVariantTables();
        }
        catch (Exception error)
        {
            Debug.LogError("title: loading the data tables failed: " + error);
            ShowErrorAndRestart();
            return;
        }
        Debug.Log("title: data tables loaded (version " + TableDownloader.GetInstance().GetVersion() + ")");
        NextStep();
    }
}
