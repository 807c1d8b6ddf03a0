-- Views of the program's database over the plant database (ZQ), for SQL Server.
-- Run in the program's database. The plant database is named ZQ below: replace every "ZQ.."
-- with the name of your plant database ([tZQDatabase] Database in vesk.ini) before running.
-- The program reads vqa2_zq_customer_master and vqa2_zq_fgi_inventory (not vqa2_zq_ship_req, see
-- below) and never creates or changes them on SQL Server; on the embedded database it makes the
-- same views itself at every connect.

-- Customers of the plant system.
IF OBJECT_ID(N'dbo.vqa2_zq_customer_master', N'V') IS NOT NULL
    DROP VIEW dbo.vqa2_zq_customer_master;
GO
CREATE VIEW dbo.vqa2_zq_customer_master AS
SELECT cust_id, cust_name, currency_code
FROM ZQ..tzq_customer_master
GO

-- Lots named by ship requests, one row per request and lot: the storage location rows of a
-- lot add up to its ship_transfer_qty. The outer joins keep the ENG/QUAL line (no inventory
-- row) and requests whose lots are not in stock.
-- The program no longer reads this view: for the one ship request it needs, it reads the
-- plant's tables directly with the same statement, limited to that request (WHERE
-- r.SHIP_NO = ?). A change made to this view changes nothing the program shows; a change the
-- program must follow is a change of the program.
IF OBJECT_ID(N'dbo.vqa2_zq_ship_req', N'V') IS NOT NULL
    DROP VIEW dbo.vqa2_zq_ship_req;
GO
CREATE VIEW dbo.vqa2_zq_ship_req AS
SELECT r.CUST_ID AS cust_id, r.SHIP_NO AS ship_no, r.DEVICE_TYPE AS device_type,
    r.LINE_ITEM AS line_item, d.SHIP_LOT_NO AS ship_lot_no,
    SUM(d.LOT_QUANTITY) AS ship_transfer_qty,
    i.cust_lot_no, i.date_code, i.trace_code, i.shelf_no, i.pkg_abbr, i.lead_count,
    i.pack_method, i.fgi_original_qty, i.fgi_pick_qty,
    i.fgi_original_qty - i.fgi_pick_qty AS fgi_open_qty,
    i.fgi_onhold_flag, i.fgi_status, i.coo
FROM ZQ..tZQ_CUSTOMER_SHIP_REQUEST r
LEFT JOIN ZQ..tZQ_CUSTOMER_SHIP_REQUEST_DETAILS d ON d.SHIP_NO = r.SHIP_NO
LEFT JOIN ZQ..tZQ_FG_INVENTORY i ON i.cust_id = r.CUST_ID AND i.SHIP_LOT_NO = d.SHIP_LOT_NO
GROUP BY r.CUST_ID, r.SHIP_NO, r.DEVICE_TYPE, r.LINE_ITEM, d.SHIP_LOT_NO,
    i.cust_lot_no, i.date_code, i.trace_code, i.shelf_no, i.pkg_abbr, i.lead_count,
    i.pack_method, i.fgi_original_qty, i.fgi_pick_qty,
    i.fgi_onhold_flag, i.fgi_status, i.coo
GO

-- Finished-goods inventory lots, one row per customer and lot (no std_qty column: the
-- standard quantity comes from tQA2_STDQTY_MASTER in the program's joins).
IF OBJECT_ID(N'dbo.vqa2_zq_fgi_inventory', N'V') IS NOT NULL
    DROP VIEW dbo.vqa2_zq_fgi_inventory;
GO
CREATE VIEW dbo.vqa2_zq_fgi_inventory AS
SELECT SHIP_LOT_NO AS ship_lot_no, cust_lot_no, date_code, trace_code, shelf_no,
    pkg_abbr, lead_count, fgi_original_qty, fgi_pick_qty, fgi_transfer_qty,
    pack_method, fgi_onhold_flag, coo, fgi_status, cust_id, device_type
FROM ZQ..tZQ_FG_INVENTORY
GO
