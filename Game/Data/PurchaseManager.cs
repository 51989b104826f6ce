using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using KorvaEngine;

// One cash-shop purchase at a time: an order from the purchase server (start request), the
// store's payment, then the store's receipt to the purchase server, which credits the product
// (grant request). Transactions are finished only after the server confirmed the credit; a grant
// that does not arrive is kept in the pending file and sent again at the next title sequence,
// until the server has answered it.
public class PurchaseManager : MonoBehaviour
{
    public delegate void PurchaseFinishedHandler(bool success, int code, string replyText);

    const string ObjectName = "PurchaseManager";
    public const string PendingFileName = "pending_purchases.json";
    const string FormContentType = "application/x-www-form-urlencoded";
    public const string ListKey = "list";
    public const string OrderKey = "order";
    public const string DataKey = "data";
    public const string KindKey = "kind";
    public const string UserKey = "user";
    public const string ValueKey = "value";
    public const string ReceiptKey = "receipt";
    public const string FixedKey = "fixed";
    public const string ExtraKey = "extra";
    public const string ExtraAKey = "extraA";
    public const string ExtraBKey = "extraB";
    public const string TransactionKey = "transaction";
    // The purchase server's code for an order it credited before.
    public const int AlreadyCreditedCode = 2;

    public static PurchaseManager Instance;
    static event PurchaseFinishedHandler PurchaseFinished;

    public string spareText = "";
    public string fixedText = "";
    public string loginId = "";
    public string productId = "";
    public string receipt = "";
    public string receiptExtra = "";
    public string orderId = "";
    public string extraTextA = "";
    public string extraTextB = "";
    public string extraTextC = "";
    public string grantAddress = "";
    public string startAddress = "";
    public List<Dictionary<string, string>> pendingPurchases = new List<Dictionary<string, string>>();
    public Dictionary<string, StoreProductInfo> products = new Dictionary<string, StoreProductInfo>();
    public bool isPurchasing;
    public long purchaseValue;

    string m_TransactionId = "";
    // Orders resent in this run: one whose resend failed waits for the next run.
    readonly HashSet<string> m_ResentOrders = new HashSet<string>();
    // Paid store transactions with no kept entry (the run that bought them ended before the entry
    // was written): their order is asked for again from the receipt. Not kept in a file: the store
    // announces an unfinished transaction at every start.
    readonly List<StoreKitTransaction> m_Unmatched = new List<StoreKitTransaction>();
    readonly HashSet<string> m_AskedTransactions = new HashSet<string>();
    bool m_OldPendingFileRead;

    // The component in the scene, else a new persistent one with its store listener.
    public static PurchaseManager GetInstance()
    {
        if (Instance == null)
        {
            Instance = (PurchaseManager)FindObjectOfType(typeof(PurchaseManager));
            if (Instance == null)
            {
                var holder = new GameObject(ObjectName);
                DontDestroyOnLoad(holder);
                holder.AddComponent<StoreEventListener>();
                Instance = holder.AddComponent<PurchaseManager>();
            }
        }
        return Instance;
    }

    void Awake()
    {
        if (Instance == null)
            Instance = this;
    }

    void OnDestroy()
    {
        if (Instance == this)
            Instance = null;
    }

    public static void AddPurchaseFinishedListener(PurchaseFinishedHandler handler) { PurchaseFinished += handler; }

    public static void RemovePurchaseFinishedListener(PurchaseFinishedHandler handler) { PurchaseFinished -= handler; }

    public void SetAddresses(string start, string grant)
    {
        startAddress = start;
        grantAddress = grant;
    }

    public void PrepareProducts(string fixedText, string[] productIds)
    {
        this.fixedText = fixedText ?? "";
        LoadPendingFile();
        StoreKitBinding.RequestProductData(productIds);
    }

    public void StartPurchase(string loginId, long purchaseValue, string productId)
    {
        isPurchasing = true;
        this.loginId = loginId ?? "";
        this.purchaseValue = purchaseValue;
        this.productId = productId ?? "";
        receipt = "";
        orderId = "";
        m_TransactionId = "";
        Post(startAddress, StartJson(this.loginId, this.productId), OnStartReply);
    }

    static string LoginKey() { return VMApi.GetInstance().Key('A'); }
    static string ProductKey() { return VMApi.GetInstance().Key('K'); }
    static string ResultKey() { return VMApi.GetInstance().ReplyKey(16); }
    static string CodeKey() { return VMApi.GetInstance().ReplyKey(17); }

    // The JSON enciphered into the web API's one form field; the callback gets the deciphered
    // reply, or null when nothing (or nothing readable) came back.
    void Post(string address, string json, Action<string> callback)
    {
        if (string.IsNullOrEmpty(address))
        {
            Debug.LogError("The purchase server's address is not set");
            callback(null);
            return;
        }
        string encrypted;
        try
        {
            encrypted = StringCrypto.Encrypt(json);
        }
        catch (Exception error)
        {
            Debug.LogError("The purchase request could not be enciphered: " + error.Message);
            callback(null);
            return;
        }
        WWWManager http = WWWManager.GetInstance();
        WWWRequest form = http.GetPendingRequest();
        form.SetHeader("Content-Type", FormContentType);
        form.AddField(GameSetup.Current.RequireText(GameSetup.WebApiFormField), UriText.EscapeData(encrypted));
        http.Request(address, true, done =>
        {
            WWW request = done.GetWWW();
            if (!done.IsSuccess() || string.IsNullOrEmpty(request.text))
            {
                Debug.LogWarning("The purchase server did not answer " + address + ": " + (done.GetError() ?? "an empty reply"));
                callback(null);
                return;
            }
            string text;
            try
            {
                text = StringCrypto.Decrypt(request.text);
            }
            catch (Exception error)
            {
                Debug.LogWarning("The purchase server's reply cannot be deciphered: " + error.Message);
                text = null;
            }
            callback(text);
        });
    }

    static Dictionary<string, object> ReadReply(string text)
    {
        var reply = JsonCodec.Parse(text) as Dictionary<string, object>;
        if (text != null && reply == null)
            Debug.LogWarning("The purchase server's reply is no JSON object: " + text);
        return reply;
    }

    void OnStartReply(string text)
    {
        string order = OrderOf(ReadReply(text));
        if (order == null)
        {
            OnPurchaseFailed();
            return;
        }
        orderId = order;
        StoreKitBinding.PurchaseProduct(productId, 1);
    }

    // The store took the payment and waits for the game to confirm: the receipt goes to the server.
    // An earlier run's transaction, announced again by the store, is granted from its kept entry.
    public void OnProductPurchased(StoreKitTransaction transaction)
    {
        string transactionId = transaction.transactionIdentifier ?? "";
        LoadPendingFile();
        Dictionary<string, string> kept = transactionId.Length == 0 ? null : pendingPurchases.Find(
            listed => listed.ContainsKey(TransactionKey) && listed[TransactionKey] == transactionId);
        if (kept != null)
        {
            if (!m_ResentOrders.Contains(kept[OrderKey]))
                Resend(kept, loginId);
            return;
        }
        if (!isPurchasing || orderId.Length == 0)
        {
            KeepUnmatched(transaction);
            return;
        }
        receipt = transaction.base64EncodedReceipt ?? "";
        m_TransactionId = transaction.transactionIdentifier ?? "";
        var data = new Dictionary<string, object>();
        data[ReceiptKey] = receipt;
        data[FixedKey] = fixedText;
        data[ProductKey()] = productId;
        // Kept before the grant goes out: a run that ends while it is on its way loses nothing.
        Dictionary<string, string> entry = CurrentEntry();
        pendingPurchases.Add(entry);
        SavePendingFile();
        Post(grantAddress, GrantJson(orderId, loginId, data, loginId, purchaseValue), text => OnGrantReply(entry, text));
    }

    void KeepUnmatched(StoreKitTransaction transaction)
    {
        string id = transaction.transactionIdentifier ?? "";
        if (id.Length == 0 || string.IsNullOrEmpty(transaction.base64EncodedReceipt))
        {
            Debug.LogError("A store transaction without an identifier or a receipt arrived with no purchase under way; it cannot be granted");
            return;
        }
        if (m_AskedTransactions.Contains(id) || m_Unmatched.Exists(kept => kept.transactionIdentifier == id))
            return;
        m_Unmatched.Add(transaction);
        Debug.LogWarning("The store transaction " + id + " (" + transaction.productIdentifier +
                         ") has no kept purchase; its order is asked for again from its receipt with the pending purchases");
    }

    StoreKitTransaction NextUnmatched()
    {
        return m_Unmatched.Find(transaction => !m_AskedTransactions.Contains(transaction.transactionIdentifier));
    }

    // A new order for the transaction's product, then the grant of its receipt: the purchase server
    // credits one receipt once, so a receipt it credited before is answered as credited and
    // nothing is credited twice. From the order on it is a kept entry like any other.
    void AskUnmatched(StoreKitTransaction transaction, string loginId)
    {
        m_AskedTransactions.Add(transaction.transactionIdentifier);
        m_Unmatched.Remove(transaction);
        isPurchasing = true;
        string login = loginId ?? "";
        string product = transaction.productIdentifier ?? "";
        Post(startAddress, StartJson(login, product), text =>
        {
            string order = OrderOf(ReadReply(text));
            if (order == null)
            {
                Debug.LogWarning("No order came for the store transaction " + transaction.transactionIdentifier +
                                 "; it stays open for the next start");
                RaisePurchaseFinished(false, 0, null);
                return;
            }
            var entry = Entry(transaction.base64EncodedReceipt, "", order, product, "", "", login,
                              transaction.transactionIdentifier);
            pendingPurchases.Add(entry);
            SavePendingFile();
            Resend(entry, login);
        });
    }

    // The order of a start reply that gave one, else null.
    static string OrderOf(Dictionary<string, object> reply)
    {
        object result, order;
        if (reply == null || !reply.TryGetValue(ResultKey(), out result) || !(result is bool) || !(bool)result ||
            !reply.TryGetValue(OrderKey, out order) || order == null)
            return null;
        string text = Convert.ToString(order, CultureInfo.InvariantCulture);
        return text.Length > 0 ? text : null;
    }

    Dictionary<string, string> CurrentEntry()
    {
        return Entry(receipt, receiptExtra, orderId, productId, extraTextA, extraTextB, loginId, m_TransactionId);
    }

    static Dictionary<string, string> Entry(string receipt, string extra, string order, string product, string extraA,
                                            string extraB, string login, string transaction)
    {
        var entry = new Dictionary<string, string>();
        entry[ReceiptKey] = receipt;
        entry[ExtraKey] = extra;
        entry[OrderKey] = order;
        entry[ProductKey()] = product;
        entry[ExtraAKey] = extraA;
        entry[ExtraBKey] = extraB;
        entry[LoginKey()] = login;
        entry[TransactionKey] = transaction;
        return entry;
    }

    // The start request: the order the purchase server opens for the login's product.
    static string StartJson(string login, string product)
    {
        var request = new Dictionary<string, object>();
        request[UserKey] = login;
        request[ProductKey()] = product;
        request[LoginKey()] = login;
        return JsonCodec.Serialize(request);
    }

    static string GrantJson(string order, string login, Dictionary<string, object> data, string user, object value)
    {
        var request = new Dictionary<string, object>();
        request[KindKey] = 1;
        request[OrderKey] = order;
        request[LoginKey()] = login;
        request[DataKey] = data;
        request[UserKey] = user;
        request[ValueKey] = value;
        return JsonCodec.Serialize(request);
    }

    // A grant that arrived ends the entry (credited, credited before or refused by the server);
    // only a credit finishes the store's transaction. One that did not arrive stays kept.
    void OnGrantReply(Dictionary<string, string> entry, string text)
    {
        if (text == null)
        {
            RaisePurchaseFinished(false, 0, null);
            return;
        }
        bool success = false;
        int code = 0;
        Dictionary<string, object> reply = ReadReply(text);
        if (reply != null)
        {
            object value;
            if (reply.TryGetValue(ResultKey(), out value) && value is bool)
                success = (bool)value;
            if (reply.TryGetValue(CodeKey(), out value) && (value is int || value is long))
                code = (int)Convert.ToInt64(value);
        }
        pendingPurchases.Remove(entry);
        SavePendingFile();
        // An order credited before (its first reply was lost) is paid for: finish it too.
        bool credited = success || code == AlreadyCreditedCode;
        string transaction;
        if (credited && entry.TryGetValue(TransactionKey, out transaction) && transaction.Length > 0)
            StoreKitBinding.FinishPendingTransaction(transaction);
        if (!success)
            Debug.LogWarning("The purchase server refused the grant of order " + entry[OrderKey] + " (code " + code + ")");
        RaisePurchaseFinished(success, code, text);
    }

    void RaisePurchaseFinished(bool success, int code, string text)
    {
        PurchaseFinishedHandler handlers = PurchaseFinished;
        if (handlers != null)
            handlers(success, code, text);
        isPurchasing = false;
    }

    public void OnPurchaseFailed()
    {
        RaisePurchaseFinished(false, 0, null);
    }

    public void SetProductInfo(string id, string a, string b, string c, string d, string e)
    {
        // The store plugin's list is read as it comes: an entry without an id names no product.
        if (string.IsNullOrEmpty(id))
        {
            Debug.LogWarning("The store reported a product without an identifier; it is left out");
            return;
        }
        StoreProductInfo info;
        if (products.TryGetValue(id, out info))
            info.Set(a, b, c, d, e);
        else
            products.Add(id, new StoreProductInfo(a, b, c, d, e));
    }

    public string GetProductText(string id)
    {
        StoreProductInfo info;
        return id != null && products.TryGetValue(id, out info) ? info.text1 : "";
    }

    // Entries not yet resent in this run, or store transactions without one; with no entry at all
    // the file goes.
    public bool HasPendingPurchase()
    {
        if (pendingPurchases.Count == 0)
        {
            string path = PendingPath();
            if (File.Exists(path))
                File.Delete(path);
        }
        return NextToResend() != null || NextUnmatched() != null;
    }

    Dictionary<string, string> NextToResend()
    {
        foreach (Dictionary<string, string> entry in pendingPurchases)
        {
            if (!m_ResentOrders.Contains(entry[OrderKey]))
                return entry;
        }
        return null;
    }

    public string GetPendingProductId()
    {
        Dictionary<string, string> entry = NextToResend();
        StoreKitTransaction unmatched = entry == null ? NextUnmatched() : null;
        if (unmatched != null)
            return unmatched.productIdentifier ?? "";
        if (entry == null && pendingPurchases.Count > 0)
            entry = pendingPurchases[0];
        string id;
        return entry != null && entry.TryGetValue(ProductKey(), out id) ? id : "";
    }

    // The oldest entry not yet resent in this run (it stays in the list and the file until the
    // server has answered it), else a store transaction without one.
    public void ResendPendingPurchase(string loginId)
    {
        Dictionary<string, string> entry = NextToResend();
        if (entry != null)
        {
            Resend(entry, loginId);
            return;
        }
        StoreKitTransaction unmatched = NextUnmatched();
        if (unmatched != null)
            AskUnmatched(unmatched, loginId);
    }

    void Resend(Dictionary<string, string> entry, string loginId)
    {
        m_ResentOrders.Add(entry[OrderKey]);
        isPurchasing = true;
        var data = new Dictionary<string, object>();
        data[ReceiptKey] = entry[ReceiptKey];
        data[FixedKey] = fixedText;
        data[ProductKey()] = entry[ProductKey()];
        data[ExtraKey] = entry[ExtraKey];
        Post(grantAddress, GrantJson(entry[OrderKey], entry[LoginKey()], data, loginId ?? "", 0),
             text => OnGrantReply(entry, text));
    }

    public bool IsPurchasing() { return isPurchasing; }

    public string GetProductId() { return productId; }

    public string GetOrderId() { return orderId; }

    public void SetReceiptTexts(string receipt, string extra)
    {
        this.receipt = receipt ?? "";
        receiptExtra = extra ?? "";
    }

    public void SetExtraTexts(string b, string a)
    {
        extraTextB = b ?? "";
        extraTextA = a ?? "";
    }

    public void SetExtraTextC(string text) { extraTextC = text ?? ""; }

    // Paid purchases are kept with the player's data, not in a cache the system may empty.
    public static string PendingPath()
    {
        return Path.Combine(Application.persistentDataPath, PendingFileName);
    }

    static string OldPendingPath()
    {
        return Path.Combine(Application.temporaryCachePath, PendingFileName);
    }

    void SavePendingFile()
    {
        var list = new List<object>();
        foreach (Dictionary<string, string> entry in pendingPurchases)
        {
            var map = new Dictionary<string, object>();
            foreach (KeyValuePair<string, string> member in entry)
                map[member.Key] = member.Value;
            list.Add(map);
        }
        var file = new Dictionary<string, object>();
        file[ListKey] = list;
        SavedFile.WriteAtomically(PendingPath(), Encoding.UTF8.GetBytes(JsonCodec.Serialize(file)));
    }

    // Entries of the file are added to those in memory (an order once); the cache file of earlier
    // versions is taken over once.
    void LoadPendingFile()
    {
        bool changed = false;
        if (!m_OldPendingFileRead)
        {
            m_OldPendingFileRead = true;
            string old = OldPendingPath();
            if (File.Exists(old))
            {
                changed = ReadPendingEntries(SavedFile.Read(old), old);
                SavePendingFile();
                File.Delete(old);
            }
        }
        ReadPendingEntries(SavedFile.Read(PendingPath()), PendingPath());
        // A run ended between writing a new entry and moving it into place (the payment taken,
        // the grant not yet sent) leaves it only in the temporary: it is a paid purchase.
        string part = PendingPath() + SavedFile.PartSuffix;
        if (File.Exists(part))
        {
            int before = pendingPurchases.Count;
            // Written whole, it holds every entry the file held then and the new one.
            if (ReadPendingEntries(SavedFile.Read(part), part))
            {
                Debug.LogWarning("Kept " + (pendingPurchases.Count - before) + " pending purchase(s) from " + part +
                                 ", left by an interrupted save");
                SavedFile.MoveIntoPlace(part, PendingPath());
                changed = true;
            }
            else if (File.Exists(part))
                File.Delete(part);
        }
        if (changed)
            SavePendingFile();
    }

    bool ReadPendingEntries(byte[] bytes, string path)
    {
        if (bytes == null || bytes.Length == 0)
            return false;
        var file = JsonCodec.Parse(GameUtil.BytesToString(bytes)) as Dictionary<string, object>;
        object listValue;
        if (file == null || !file.TryGetValue(ListKey, out listValue) || !(listValue is List<object>))
        {
            SavedFile.MoveAside(path, "no pending purchase list");
            return false;
        }
        bool added = false;
        foreach (object element in (List<object>)listValue)
        {
            var map = element as Dictionary<string, object>;
            if (map == null)
            {
                Debug.LogError("A pending purchase entry of " + path + " is no object; it is skipped");
                continue;
            }
            var entry = new Dictionary<string, string>();
            foreach (string key in new[] { ReceiptKey, ExtraKey, OrderKey, ProductKey(), ExtraAKey, ExtraBKey, LoginKey(), TransactionKey })
            {
                object value;
                entry[key] = map.TryGetValue(key, out value) && value != null ? Convert.ToString(value, CultureInfo.InvariantCulture) : "";
            }
            if (entry[OrderKey].Length == 0)
            {
                Debug.LogError("A pending purchase entry of " + path + " has no order; it is skipped");
                continue;
            }
            if (pendingPurchases.Exists(kept => kept[OrderKey] == entry[OrderKey]))
                continue;
            pendingPurchases.Add(entry);
            added = true;
        }
        return added;
    }
}
