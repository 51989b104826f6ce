using System;
using KorvaEngine;

// Steps 1 to 3: the table download the version reply started, the asset bundles of the bundle
// table, and every data table loaded from the cache in an order in which a table may rely on the
// ones before it.
public partial class TitlePhase
{
    // Loads in a row that met damaged tables.
    int damagedSetLoads;

    // The retry popup's texts for a table set that stays damaged.
    public const string DataDamagedTitleKey = "MessageDataDamagedTitle";
    public const string DataDamagedKey = "MessageDataDamaged";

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
        if (RefetchDamagedTables())
            return;
        Debug.Log("title: data tables loaded (version " + TableDownloader.GetInstance().GetVersion() + ")");
        NextStep();
    }

    // Damaged tables were left unused: the set is forgotten and fetched again at once; a set
    // still damaged after that is reported through the retry popup, whose retry fetches it again.
    bool RefetchDamagedTables()
    {
        TableDownloader tables = TableDownloader.GetInstance();
        string[] damaged = tables.TakeDamaged();
        if (damaged.Length == 0)
        {
            damagedSetLoads = 0;
            return false;
        }
        tables.ForgetSet(damaged);
        string names = string.Join(", ", damaged);
        if (damagedSetLoads++ == 0)
        {
            Debug.LogWarning("title: damaged tables " + names + "; the table set is downloaded again");
            RestartSequence();
        }
        else
        {
            Debug.LogError("title: the table set stays damaged after downloading it again (" + names + ")");
            ShowDamagedDataAndRestart();
        }
        return true;
    }
}
